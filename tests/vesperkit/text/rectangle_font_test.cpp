// Exact pixels through the real font path (FreeType, the black-and-white rasteriser, the glyph
// renderer above it) with a font whose glyphs are rectangles, made for these tests by
// fonts/make_rectangle_font.py. Its em is 1024 units, so at an em of 64 pixels (a size-16 glyph,
// drawn at four times its size) one pixel is 16 units and every edge lies on a pixel boundary:
//   'A'       advance 32 px, ink x 8..24, from the baseline to 32 px above it;
//   'i'       advance 32 px, ink x 0..32, from 8 px below the baseline to 16 px above it;
//   B0 A1     advance 64 px, ink x 4..60, from 8 px below the baseline to 48 px above it;
// ascent 52 px (winAscent + winDescent is the em), an underline whose top is 8 px below the
// baseline, 4 px thick (a font gives the top of its underline), a strike-out centred 24 px above the
// baseline, 4 px thick. A pixel is ink when its centre is inside.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/text.h"
#include "text_fixtures.h"
#include "vesperkit/text/text_surface_pool.h"

namespace {

using text_test::MemoryFactory;
using text_test::MemorySurface;
using vesperkit::text::GlyphKey;

// Half-open, in pixels of whatever is drawn into.
struct Rect {
    int x0, y0, x1, y1;
    Rect moved(int dx, int dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
};

constexpr int kAscent64 = 52;
constexpr Rect kInkA{8, kAscent64 - 32, 24, kAscent64};
constexpr Rect kInkI{0, kAscent64 - 16, 32, kAscent64 + 8};
constexpr Rect kInkWide{4, kAscent64 - 48, 60, kAscent64 + 8};
constexpr Rect kUnderlineA{0, kAscent64 + 8, 32, kAscent64 + 12};
constexpr Rect kStrikeA{0, kAscent64 - 24 - 2, 32, kAscent64 - 24 + 2};

// The outline is widened by em / 24 pixels (in FreeType's 1/64 pixels, rounded down) to the right
// and upwards; its left and bottom edges stay. A pixel is ink when its centre lies inside.
Rect emboldened(Rect r, int em) {
    const double strength = std::floor(em * 64.0 / 24.0) / 64.0;
    auto first_outside = [](double edge) { return static_cast<int>(std::ceil(edge - 0.5)); };
    return {r.x0, first_outside(r.y0 - strength), first_outside(r.x1 + strength), r.y1};
}

bool inside(const std::vector<Rect>& rects, int x, int y) {
    for (const Rect& r : rects)
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
    return false;
}

class RectangleFont : public testing::Test {
protected:
    void SetUp() override { platform::text::override_face("", VK_RECTANGLE_FONT); }
    void TearDown() override { platform::text::override_face("", ""); }
};

struct MaskCase {
    const char* name;
    int height;  // the logical font's height
    int weight;
    bool underline, strike_out;
    std::string text;
    std::vector<Rect> ink;
    int pen;  // where the pen ends
};

TEST_F(RectangleFont, TextOutInksExactlyTheRectanglesOnTheBaseline) {
    const MaskCase cases[] = {
        {"half-width", -64, 400, false, false, "A", {kInkA}, 32},
        {"below the baseline", -64, 400, false, false, "i", {kInkI}, 32},
        {"double-byte", -64, 400, false, false, "\xB0\xA1", {kInkWide}, 64},
        {"pen moves by the advance", -64, 400, false, false, "Ai", {kInkA, kInkI.moved(32, 0)}, 64},
        {"after a double-byte", -64, 400, false, false, "\xB0\xA1" "A", {kInkWide, kInkA.moved(64, 0)}, 96},
        {"cell height", 64, 400, false, false, "A", {kInkA}, 32},
        {"em 32", -32, 400, false, false, "A", {{4, 26 - 16, 12, 26}}, 16},
        {"underline", -64, 400, true, false, "A", {kInkA, kUnderlineA}, 32},
        {"strike-out", -64, 400, false, true, "A", {kInkA, kStrikeA}, 32},
        {"both lines run under the whole text", -64, 400, true, true, "AA",
         {kInkA, kInkA.moved(32, 0), kUnderlineA, kUnderlineA.moved(32, 0), kStrikeA, kStrikeA.moved(32, 0)}, 64},
        {"bold", -64, 700, false, false, "A", {emboldened(kInkA, 64)}, 32},
        {"bold at em 32", -32, 700, false, false, "A", {emboldened({4, 26 - 16, 12, 26}, 32)}, 16},
        {"lone lead byte draws nothing", -64, 400, true, false, "A\xB0", {kInkA, kUnderlineA}, 32},
    };
    constexpr int kSide = 100;
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::text::LogicalFont logical;
        logical.height = c.height;
        logical.weight = c.weight;
        logical.underline = c.underline;
        logical.strike_out = c.strike_out;
        platform::text::Font* font = platform::text::create_font(logical);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(platform::text::font_family(font), "Rectangles");
        std::vector<uint8_t> mask(kSide * kSide, 0);
        const platform::text::MaskTarget target{mask.data(), kSide, kSide, kSide, 1};
        EXPECT_EQ(platform::text::text_out(font, 0, 0, c.text.data(), c.text.size(), target), c.pen);
        int wrong = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if ((mask[y * kSide + x] != 0) != inside(c.ink, x, y) && wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(mask[y * kSide + x]);
        platform::text::delete_font(font);
    }
}

// The glyph the pool makes from a mask whose ink is `ink` (at four times the glyph's size, before
// the edges' offsets): the coverage is the ink stamped at every edge offset (and at the bold's
// half pixel), and each pixel's alpha is the covered share of its 4 × 4 block, × 255 >> 4.
struct GlyphCase {
    const char* name;
    GlyphKey key;
    std::vector<Rect> ink;  // in mask pixels
};

std::vector<Rect> coverage_of(const GlyphCase& c) {
    const GlyphKey& k = c.key;
    std::vector<Rect> covered;
    for (int dy = 0; dy <= k.edge_top + k.edge_bottom; ++dy)
        for (int dx = 0; dx <= k.edge_left + k.edge_right; ++dx)
            for (const Rect& r : c.ink) covered.push_back(r.moved(4 * dx, 4 * dy));
    if (k.weight > 1000)
        for (const Rect& r : c.ink) {
            covered.push_back(r.moved(4 * k.edge_left + 2, 4 * k.edge_top + 2));
            covered.push_back(r.moved(4 * (k.edge_left + k.edge_right) + 2, 4 * k.edge_top + 2));
            covered.push_back(r.moved(4 * k.edge_left + 2, 4 * (k.edge_top + k.edge_bottom) + 2));
        }
    return covered;
}

GlyphKey glyph(int8_t lead, int8_t character, int weight, int left = 0, int top = 0, int right = 0, int bottom = 0) {
    GlyphKey k;
    k.lead = lead, k.character = character, k.size = 16, k.weight = weight;
    k.r = 10, k.g = 20, k.b = 30;
    k.edge_r = 200, k.edge_g = 100, k.edge_b = 50;
    k.edge_left = left, k.edge_top = top, k.edge_right = right, k.edge_bottom = bottom;
    return k;
}

TEST_F(RectangleFont, PoolGlyphsHaveTheRectanglesCoverageAndColours) {
    GlyphKey underlined = glyph(0, 'A', 400);
    underlined.underline = 1;
    GlyphKey struck = glyph(0, 'A', 400, 1, 1, 1, 1);
    struck.strike_out = 1;
    const Rect bold_a = emboldened(kInkA, 64);
    const GlyphCase cases[] = {
        {"plain", glyph(0, 'A', 400), {kInkA}},
        {"double-byte", glyph(int8_t(0xB0), int8_t(0xA1), 400), {kInkWide}},
        {"descender", glyph(0, 'i', 400), {kInkI}},
        {"even edges", glyph(0, 'A', 400, 1, 1, 1, 1), {kInkA}},
        {"uneven edges", glyph(0, 'A', 400, 2, 0, 1, 3), {kInkA}},
        {"double-byte with edges", glyph(int8_t(0xB0), int8_t(0xA1), 400, 1, 2, 2, 1), {kInkWide}},
        {"underline", underlined, {kInkA, kUnderlineA}},
        {"strike-out with edges", struck, {kInkA, kStrikeA}},
        {"weight 700", glyph(0, 'A', 700), {bold_a}},
        {"fake bold", glyph(0, 'A', 1700), {bold_a}},
        {"fake bold with edges", glyph(0, 'A', 1700, 1, 1, 1, 1), {bold_a}},
        {"fake bold with right and bottom edges only", glyph(0, 'A', 1700, 0, 0, 1, 2), {bold_a}},
    };
    MemoryFactory factory;
    auto* pool = new CTextSurfacePool(&factory, vesperkit::text::make_platform_mask_source());
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GlyphKey& k = c.key;
        auto* s = static_cast<MemorySurface*>(pool->Get(k));
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->GetWidth(), k.width());
        ASSERT_EQ(s->GetHeight(), k.height());
        const std::vector<Rect> covered = coverage_of(c);
        // Where the text colour lies over the edge colour: the ink at the body's place.
        std::vector<Rect> body;
        for (const Rect& r : c.ink) body.push_back(r.moved(4 * k.edge_left, 4 * k.edge_top));
        if (k.weight > 1000)
            for (const Rect& r : c.ink) body.push_back(r.moved(4 * k.edge_left + 2, 4 * k.edge_top + 2));
        int wrong = 0;
        for (int y = 0; y < s->GetHeight(); ++y)
            for (int x = 0; x < s->GetWidth(); ++x) {
                int samples = 0, text_samples = 0;
                for (int sy = 4 * y; sy < 4 * y + 4; ++sy)
                    for (int sx = 4 * x; sx < 4 * x + 4; ++sx) {
                        samples += inside(covered, sx, sy);
                        text_samples += !k.has_edge() || inside(body, sx, sy);
                    }
                auto mix = [&](int text, int edge) { return (text * text_samples + edge * (16 - text_samples)) >> 4; };
                const uint32_t expected = uint32_t(samples * 255 >> 4) << 24 | uint32_t(mix(k.r, k.edge_r)) << 16 |
                                          uint32_t(mix(k.g, k.edge_g)) << 8 | uint32_t(mix(k.b, k.edge_b));
                if (s->argb(x, y) != expected && wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << s->argb(x, y)
                                  << ", expected " << expected;
            }
        s->Release();
    }
    pool->Release();
}

}  // namespace
