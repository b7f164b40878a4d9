// Where the device transitions put their quads, by arithmetic, at the rates scripts pass.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vesperkit/transitions/dx/quad_geometry.h"

namespace {

using namespace vesperkit::transitions;

TEST(DxQuadGeometry, CrossFadeAlpha) {
    const struct {
        float rate;
        int alpha;
    } cases[] = {{0.0f, 0}, {0.5f, 127}, {1.0f, 255}, {-1.0f, 0}, {2.0f, 255},
                 {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 255}};
    for (const auto& c : cases) EXPECT_EQ(cross_fade_alpha(c.rate), c.alpha) << c.rate;
}

TEST(DxQuadGeometry, StretchEdge) {
    const struct {
        float rate;
        bool from_right;
        int edge;
    } cases[] = {{0.0f, false, 0},   {0.5f, false, 50},  {1.0f, false, 100}, {-1.0f, false, -100}, {2.0f, false, 200},
                 {0.0f, true, 100},  {0.5f, true, 50},   {1.0f, true, 0},    {-1.0f, true, 200},   {2.0f, true, -100},
                 {0.333f, false, 33}};
    for (const auto& c : cases) EXPECT_EQ(stretch_edge(100, c.rate, c.from_right), c.edge) << c.rate << " " << c.from_right;
}

// Each corner by the formula: turned about the centre by rate x 360 degrees, scaled by the rate
// (in) or 1 - rate (out).
TEST(DxQuadGeometry, RotateZCorners) {
    const int w = 101, h = 60;  // an odd width: the centre is w div 2
    for (bool in : {false, true})
        for (bool reverse : {false, true})
            for (float rate : {0.0f, 0.5f, 1.0f, -1.0f, 2.0f, 0.125f}) {
                const QuadCorners q = rotate_z_corners(w, h, rate, in, reverse);
                const double a = rate * 2.0 * M_PI * (reverse ? 1 : -1);
                const double s = in ? rate : 1.0 - rate;
                const double from[4][2] = {{-50, -30}, {50, -30}, {-50, 30}, {50, 30}};
                for (int i = 0; i < 4; ++i) {
                    const double x = (from[i][0] * std::cos(a) - from[i][1] * std::sin(a)) * s + 50;
                    const double y = (from[i][0] * std::sin(a) + from[i][1] * std::cos(a)) * s + 30;
                    EXPECT_NEAR(q[i].x, x, 1e-3) << rate << " in " << in << " reverse " << reverse << " corner " << i;
                    EXPECT_NEAR(q[i].y, y, 1e-3) << rate << " in " << in << " reverse " << reverse << " corner " << i;
                }
            }
}

TEST(DxQuadGeometry, RotateZEndpoints) {
    // Out at rate 1 and in at rate 0 shrink the turning scene to the centre point.
    for (const QuadCorners& q : {rotate_z_corners(80, 60, 1.0f, false, false), rotate_z_corners(80, 60, 0.0f, true, true)})
        for (const QuadCorner& c : q) {
            EXPECT_NEAR(c.x, 40.0f, 1e-4);
            EXPECT_NEAR(c.y, 30.0f, 1e-4);
        }
    // Out at rate 0 is the whole screen, upright.
    const QuadCorners full = rotate_z_corners(80, 60, 0.0f, false, false);
    EXPECT_NEAR(full[0].x, 0.0f, 1e-4);
    EXPECT_NEAR(full[3].x, 80.0f, 1e-4);
    EXPECT_NEAR(full[3].y, 60.0f, 1e-4);
    // A quarter turn without reverse is counter-clockwise on screen: the top-left corner goes to
    // the bottom-left.
    const QuadCorners quarter = rotate_z_corners(60, 60, 0.25f, false, false);
    EXPECT_NEAR(quarter[0].x, 30.0f - 30.0f * 0.75f, 1e-3);
    EXPECT_NEAR(quarter[0].y, 30.0f + 30.0f * 0.75f, 1e-3);
}

}  // namespace
