// The device transitions through the exports: the cross-fade's mix by arithmetic at rates 0, 0.5,
// 1, -1 and 2, the pushing and turning scenes within a pixel of where their quads fall, and the
// refusals of the three exports in view mode 1.
#include <algorithm>

#include "vesperkit/view/view_fixture.h"

namespace view_test {
namespace {

using test_support::sjis;

constexpr uint32_t kRed = 0xC81E1Eu, kBlue = 0x1E1EC8u;

// The cross-fade's alpha: rate x 255 truncated, within 0..255.
int fade_alpha(float rate) { return std::clamp(int(rate * 255.0f), 0, 255); }

class ViewTransitionTest : public ViewTest {
protected:
    // The old scene shown, then the new one set up: full-screen solid sprites in each.
    void solid_scenes() {
        ASSERT_EQ(vk().SP_Create(1, kWidth, kHeight, 200, 30, 30, 255), 1);
        ASSERT_EQ(vk().VIEW_SetMode(1), 1);
        ASSERT_EQ(vk().Update(), 1);
        ASSERT_EQ(vk().SP_Create(2, kWidth, kHeight, 30, 30, 200, 255), 1);
        ASSERT_EQ(vk().SP_SetZ(2, 1), 1);
    }
    Pixels at_rate(float rate) {
        EXPECT_EQ(vk().TRANS_Update(rate), 1) << rate;
        return window();
    }
};

TEST_P(ViewTransitionTest, CrossFadeMixesByTheTruncatedRate) {
    picture(1, kWidth, kHeight, 81, false);
    const Pixels old_scene = frame(1);  // shown, and kept as the previous view
    picture(2, kWidth, kHeight, 82, false);
    ASSERT_EQ(vk().SP_SetZ(2, 1), 1);
    // The new scene is sprite 2 alone: opaque and covering the screen.
    Pixels new_scene = test_support::pattern(kWidth, kHeight, 82, false);
    for (uint32_t& v : new_scene.argb) v &= 0xFFFFFF;
    ASSERT_EQ(vk().TRANS_Begin(1), 1);
    for (float rate : {0.0f, 0.5f, 1.0f, -1.0f, 2.0f}) {
        const int alpha = fade_alpha(rate);
        Pixels want = old_scene;
        for (size_t i = 0; i < want.argb.size(); ++i) {
            uint32_t v = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const int o = int(old_scene.argb[i] >> shift & 0xFF), n = int(new_scene.argb[i] >> shift & 0xFF);
                v |= uint32_t(o + (n - o) * alpha / 255) << shift;
            }
            want.argb[i] = v;
        }
        expect_close(at_rate(rate), want, 1, "cross-fade");
    }
    ASSERT_EQ(vk().TRANS_End(), 1);
}

TEST_P(ViewTransitionTest, CrossFadeAtRateOneShowsATranslucentNewSceneFully) {
    ASSERT_EQ(vk().SP_Create(1, kWidth, kHeight, 255, 255, 255, 255), 1);
    ASSERT_EQ(vk().VIEW_SetMode(1), 1);
    ASSERT_EQ(vk().Update(), 1);
    ASSERT_EQ(vk().SP_Delete(1), 1);
    picture(2, 60, 40, 91, true);  // soft alpha over black: the target's alpha is far from opaque
    ASSERT_EQ(vk().TRANS_Begin(2), 1);
    const Pixels faded = at_rate(1.0f);
    ASSERT_EQ(vk().TRANS_End(), 1);  // the ordinary frame: the new scene over the black wallpaper
    EXPECT_EQ(faded, window());
}

TEST_P(ViewTransitionTest, StretchPushesTheNewSceneInFromEitherSide) {
    solid_scenes();
    const struct {
        int number;
        float rate;
    } cases[] = {{43, 0.5f}, {43, 0.0f}, {43, 1.0f}, {44, 0.25f}, {44, 2.0f}, {43, -1.0f}};
    for (const auto& c : cases) {
        ASSERT_EQ(vk().TRANS_Begin(c.number), 1);
        const Pixels p = at_rate(c.rate);
        const bool from_right = c.number == 44;
        const int edge = std::clamp(int(float(kWidth) * (from_right ? 1.0f - c.rate : c.rate)), 0, kWidth);
        // Left of the edge: the new scene (from the left) or the old (from the right).
        const uint32_t left = from_right ? kRed : kBlue, right = from_right ? kBlue : kRed;
        for (int x = 0; x < kWidth; ++x) {
            if (std::abs(x - edge) <= 1 && edge > 0 && edge < kWidth) continue;
            EXPECT_EQ(p.at(x, kHeight / 2), x < edge ? left : right) << c.number << " @" << c.rate << " x " << x;
        }
        ASSERT_EQ(vk().TRANS_End(), 1);
        ASSERT_EQ(vk().SP_SetShow(2, 0), 1);  // the old scene again for the next case
        ASSERT_EQ(vk().Update(), 1);
        ASSERT_EQ(vk().SP_SetShow(2, 1), 1);
    }
}

TEST_P(ViewTransitionTest, RotationTurnsAndScalesTheSceneAboutTheCentre) {
    solid_scenes();
    // A quarter turn makes the quad upright again, so its area is a rectangle: out at 0.25 keeps
    // the old scene on 0.75 of the turned screen, in at 0.25 shows the new one on 0.25 of it.
    const struct {
        int number;
        float rate;
        uint32_t inside, outside;
        int half_w, half_h;  // of the turned quad
    } cases[] = {{20, 0.25f, kRed, kBlue, 24, 36}, {21, 0.25f, kBlue, kRed, 8, 12},
                 {22, 0.75f, kRed, kBlue, 8, 12},  {23, 0.5f, kBlue, kRed, 24, 16},
                 {20, 1.0f, kBlue, kBlue, 0, 0},   {21, 0.0f, kRed, kRed, 0, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(vk().TRANS_Begin(c.number), 1);
        const Pixels p = at_rate(c.rate);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int dx = std::abs(2 * x + 1 - kWidth), dy = std::abs(2 * y + 1 - kHeight);  // doubled
                if (std::abs(dx - 2 * c.half_w) <= 2 || std::abs(dy - 2 * c.half_h) <= 2) continue;
                const bool inside = dx < 2 * c.half_w && dy < 2 * c.half_h;
                ASSERT_EQ(p.at(x, y), inside ? c.inside : c.outside) << c.number << " @" << c.rate << " " << x << "," << y;
            }
        ASSERT_EQ(vk().TRANS_End(), 1);
        ASSERT_EQ(vk().SP_SetShow(2, 0), 1);
        ASSERT_EQ(vk().Update(), 1);
        ASSERT_EQ(vk().SP_SetShow(2, 1), 1);
    }
}

TEST_P(ViewTransitionTest, RefusalsInViewModeOne) {
    ASSERT_EQ(vk().VIEW_SetMode(1), 1);
    EXPECT_EQ(vk().TRANS_Update(0.5f), 0);  // nothing runs
    EXPECT_EQ(vk().TRANS_End(), 0);
    EXPECT_EQ(vk().TRANS_Begin(53), 0);  // software only
    EXPECT_EQ(vk().TRANS_Begin(0), 0);
    EXPECT_EQ(vk().TRANS_Begin(54), 0);
    ASSERT_EQ(vk().TRANS_Begin(20), 1);
    EXPECT_EQ(vk().TRANS_Begin(1), 0);  // the first goes on
    EXPECT_EQ(vk().TRANS_Update(0.5f), 1);
    EXPECT_EQ(vk().TRANS_End(), 1);
    EXPECT_EQ(vk().TRANS_End(), 0);
    char begin[128];
    std::vector<std::string> want = {sjis("トランジションの更新に失敗しました"), sjis("トランジションの終了に失敗しました")};
    for (int n : {53, 0, 54, 1}) {
        std::snprintf(begin, sizeof begin, sjis("トランジション%d番の開始に失敗しました").c_str(), n);
        want.push_back(begin);
    }
    want.push_back(sjis("トランジションの終了に失敗しました"));
    EXPECT_EQ(engine_.errors(), want);
}

INSTANTIATE_TEST_SUITE_P(Devices, ViewTransitionTest, testing::Values(DeviceKind::kSoft, DeviceKind::kGl), kind_name);

}  // namespace
}  // namespace view_test
