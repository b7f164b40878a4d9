// Typed text and text sprites through the exports of a started engine: guards and their messages,
// refused properties, the pen, and the images text sprites get.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/codepage.h"
#include "support/script_values.h"
#include "support/sprite_engine.h"

namespace {

using test_support::ScriptPage;
using test_support::ScriptString;
using test_support::SpriteEngine;

class TextExports : public testing::Test {
public:
    test_support::VesperkitExports& vk() { return engine_.vk(); }

protected:
    // Each test starts the engine afresh, and a failed start stops the test here.
    void SetUp() override {
        ASSERT_TRUE(engine_.start());
        platform::set_ansi_code_page(platform::kCodePageGbk);  // the engine host starts in 932
    }
    // Shift-JIS is restored so that later tests see the page the engine host starts in.
    void TearDown() override { platform::set_ansi_code_page(platform::kCodePageShiftJis); }
    // A TextDrawProperty structure with these 13 members.
    static ScriptPage property(std::vector<int> members) {
        // Every member is typed as an int. A list whose length is not 13 therefore gives a
        // structure of the wrong length, which SP_TextDraw refuses.
        ScriptPage page(std::vector<int>(members.size(), kScriptInt));
        for (size_t i = 0; i < members.size(); ++i) page.at(int(i)) = members[i];
        return page;
    }
    // The window's pixel as 0xRRGGBB.
    uint32_t window_pixel(int x, int y) {
        auto& surface = engine_.host().host().main_surface;
        // Rows are GetPitch() bytes apart and pixels are 4 bytes stored blue, green, red, so bytes
        // 2, 1 and 0 make 0xRRGGBB.
        const uint8_t* p = surface.window_image().data() + size_t(y) * surface.GetPitch() + size_t(x) * 4;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    // The tests compare this count before and after a call to see that exactly one report was
    // added.
    size_t reports() const { return const_cast<SpriteEngine&>(engine_).errors().size(); }
    std::string last_report() { return engine_.errors().empty() ? "" : engine_.errors().back(); }
    SpriteEngine engine_;
};

TEST_F(TextExports, GuardsReportTheirMessageAndChangeNothing) {
    struct Case {
        std::function<int(test_support::VesperkitExports&)> call;
        std::string message;
    };
    // Each message is the export's name and then each argument as name=value, one per line. Sprite
    // numbers 0 and -1 are refused.
    const Case cases[] = {
        {[](auto& vk) { return vk.SP_TextClear(0); }, "SP_TextClear\nnSP=0\n"},
        {[](auto& vk) { return vk.SP_TextHome(-1, 16); }, "SP_TextHome\nnSP=-1\nnTextSize=16\n"},
        {[](auto& vk) { return vk.SP_TextNewLine(0, 24); }, "SP_TextNewLine\nnSP=0\nnTextSize=24\n"},
        {[](auto& vk) { return vk.SP_SetTextHome(0, 3, 4); }, "SP_SetTextHome\nnSP=0\nnX=3\nnY=4\n"},
        {[](auto& vk) { return vk.SP_SetTextLineSpace(0, 5); }, "SP_SetTextLineSpace\nnSP=0\npixel=5\n"},
        {[](auto& vk) { return vk.SP_SetTextCharSpace(0, 6); }, "SP_SetTextCharSpace\nnSP=0\npixel=6\n"},
    };
    for (const Case& c : cases) {
        const size_t before = reports();
        EXPECT_EQ(c.call(vk()), 0) << c.message;
        ASSERT_EQ(reports(), before + 1) << c.message;
        EXPECT_EQ(last_report(), c.message);
    }
    // The getters answer 0 for the same refused numbers.
    EXPECT_EQ(vk().SP_GetTextHomeX(0), 0);
    EXPECT_EQ(vk().SP_GetTextPosX(-1), 0);
}

TEST_F(TextExports, TextDrawRefusesWhatItCannotDraw) {
    ScriptString text("AB");
    struct Case {
        const char* what;
        std::function<int(TextExports&, ScriptString*)> call;
        std::string message;
    };
    const Case cases[] = {
        {"size 0", [](TextExports& t, ScriptString* s) {
             auto p = property({255, 255, 255, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0});
             return t.vk().SP_TextDraw(1, s, &p);
         }, "SP_TextDraw\nAB\nsize=0\n"},
        {"size 65536 is 0", [](TextExports& t, ScriptString* s) {
             // 65536 keeps only its low 16 bits, so the size reads and is reported as 0.
             auto p = property({255, 255, 255, 65536, 400, 0, 0, 0, 0, 0, 0, 0, 0});
             return t.vk().SP_TextDraw(1, s, &p);
         }, "SP_TextDraw\nAB\nsize=0\n"},
        {"size 513", [](TextExports& t, ScriptString* s) {
             // 513 is refused and is reported as it was given.
             auto p = property({255, 255, 255, 513, 400, 0, 0, 0, 0, 0, 0, 0, 0});
             return t.vk().SP_TextDraw(1, s, &p);
         }, "SP_TextDraw\nAB\nsize=513\n"},
        {"edge 256", [](TextExports& t, ScriptString* s) {
             // Member 7 is an edge width. 256 is refused even though the size 16 is valid, and the
             // report shows that size.
             auto p = property({255, 255, 255, 16, 400, 0, 0, 256, 0, 0, 0, 0, 0});
             return t.vk().SP_TextDraw(1, s, &p);
         }, "SP_TextDraw\nAB\nsize=16\n"},
        {"twelve members", [](TextExports& t, ScriptString* s) {
             // With twelve members the structure is refused and the report shows size=0.
             auto p = property({255, 255, 255, 16, 400, 0, 0, 0, 0, 0, 0, 0});
             return t.vk().SP_TextDraw(1, s, &p);
         }, "SP_TextDraw\nAB\nsize=0\n"},
        {"a string member", [](TextExports& t, ScriptString* s) {
             // The third member is typed as a string rather than an int.
             ScriptPage q({kScriptInt, kScriptInt, kScriptString, kScriptInt, kScriptInt, kScriptInt, kScriptInt,
                           kScriptInt, kScriptInt, kScriptInt, kScriptInt, kScriptInt, kScriptInt});
             return t.vk().SP_TextDraw(1, s, &q);
         }, "SP_TextDraw\nAB\nsize=0\n"},
        {"no structure", [](TextExports& t, ScriptString* s) { return t.vk().SP_TextDraw(1, s, nullptr); },
         "SP_TextDraw\nAB\nsize=0\n"},
        {"no string", [](TextExports& t, ScriptString*) {
             auto p = property({255, 255, 255, 16, 400, 0, 0, 0, 0, 0, 0, 0, 0});
             // With no string, the text line of the report is empty.
             return t.vk().SP_TextDraw(1, nullptr, &p);
         }, "SP_TextDraw\n\nsize=0\n"},
    };
    for (const Case& c : cases) {
        const size_t before = reports();
        EXPECT_EQ(c.call(*this, &text), 0) << c.what;
        ASSERT_EQ(reports(), before + 1) << c.what;
        EXPECT_EQ(last_report(), c.message) << c.what;
    }
    EXPECT_EQ(vk().SP_GetTextPosX(1), 0) << "nothing was drawn";
}

TEST_F(TextExports, TypedTextMovesThePenAndShowsOnTheScreen) {
    ASSERT_EQ(vk().SP_Create(1, 200, 60, 0, 0, 0, 255), 1);
    ASSERT_EQ(vk().SP_SetPos(1, 10, 10), 1);
    ASSERT_EQ(vk().SP_SetTextCharSpace(1, 2), 1);
    ScriptString text("\xD7\xD6" "Ab");  // one double-byte character, then two single-byte ones
    auto look = property({255, 255, 255, 24, 400, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(vk().SP_TextDraw(1, &text, &look), 1);
    // At size 24 the double-byte character advances 24 + 2 and each half-width one advances 12 +
    // 2.
    EXPECT_EQ(vk().SP_GetTextPosX(1), 26 + 14 + 14);
    ASSERT_EQ(vk().Update(), 1);
    // White ink inside the first character's cell on the screen, black outside the text.
    int white = 0;
    // The first character's cell is the 24 × 24 square at the sprite's position (10, 10).
    for (int y = 10; y < 34; ++y)
        for (int x = 10; x < 34; ++x) white += window_pixel(x, y) == 0xFFFFFF;
    EXPECT_GT(white, 20);
    // (200, 60) lies inside the sprite but well right of the text's 54 pixels.
    EXPECT_EQ(window_pixel(200, 60), 0u);

    ASSERT_EQ(vk().SP_TextBackSpace(1), 1);
    // Back space removes b, whose pen was 26 + 14.
    EXPECT_EQ(vk().SP_GetTextPosX(1), 40);
    ASSERT_EQ(vk().SP_TextNewLine(1, 16), 1);
    // The line goes down by its tallest character, 24, so the line space here is 0.
    EXPECT_EQ(vk().SP_GetTextPosY(1), 24);
    ASSERT_EQ(vk().SP_TextCopy(2, 1), 1);
    ASSERT_EQ(vk().SP_TextScroll(2, 5, 5), 1);
    // On a missing sprite a scroll by (0, 0) answers 1 and any other scroll answers 0.
    EXPECT_EQ(vk().SP_TextScroll(9, 5, 5), 0);
    EXPECT_EQ(vk().SP_TextScroll(9, 0, 0), 1);
    ASSERT_EQ(vk().SP_TextClear(1), 1);
    ASSERT_EQ(vk().SP_SetTextLineSpace(1, 7), 1);
    EXPECT_EQ(vk().SP_GetTextLineSpace(1), 7);
    ASSERT_EQ(vk().SP_SetTextHome(1, 3, 4), 1);
    EXPECT_EQ(vk().SP_GetTextHomeX(1), 3);
    EXPECT_EQ(vk().SP_GetTextHomeY(1), 4);
    ASSERT_EQ(vk().SP_TextHome(1, 16), 1);
    // SP_TextHome puts the pen back at home x.
    EXPECT_EQ(vk().SP_GetTextPosX(1), 3);
    EXPECT_EQ(vk().SP_SetTextPos(1, 8, 9), 1);
    EXPECT_EQ(vk().SP_GetTextPosY(1), 9);
    // None of these calls, the refused scroll included, reports an error.
    EXPECT_TRUE(engine_.errors().empty());
}

TEST_F(TextExports, TextSpritesTakeTheirSizeFromTheLook) {
    ScriptString a("A"), wide("\xD7\xD6"), empty("");
    vk().SP_SetTextSpriteSize(17);
    ASSERT_EQ(vk().SP_SetTextSprite(1, &a), 1);
    // At size 17 a half-width character gives a 9 by 17 image with an alpha map.
    EXPECT_EQ(vk().SP_GetWidth(1), 9);
    EXPECT_EQ(vk().SP_GetHeight(1), 17);
    EXPECT_EQ(vk().SP_ExistAlpha(1), 1);

    vk().SP_SetTextSpriteSize(16);
    vk().SP_SetTextSpriteBoldWeight(1.5f);
    vk().SP_SetTextSpriteEdgeWeight(3.0f);
    // 300 does not fit a byte but is taken without a report.
    vk().SP_SetTextSpriteColor(300, 0, 0);
    vk().SP_SetTextSpriteEdgeColor(0, 0, 255);
    vk().SP_SetTextSpriteType(1);
    ASSERT_EQ(vk().SP_SetTextSprite(2, &wide), 1);
    // The double-byte image is 16 plus twice the edge weight 3, and the bold weight 1.5 adds
    // nothing to it.
    EXPECT_EQ(vk().SP_GetWidth(2), 22);
    EXPECT_EQ(vk().SP_GetHeight(2), 22);

    // Nothing to draw: 0, and the image stays.
    EXPECT_EQ(vk().SP_SetTextSprite(2, &empty), 0);
    EXPECT_EQ(vk().SP_SetTextSprite(2, nullptr), 0);
    EXPECT_EQ(vk().SP_GetWidth(2), 22);
    vk().SP_SetTextSpriteEdgeWeight(2.0f);
    // A dash sprite takes its size from the arguments, here 100 × 20.
    ASSERT_EQ(vk().SP_SetDashTextSprite(3, 100, 20), 1);
    EXPECT_EQ(vk().SP_GetWidth(3), 100);
    EXPECT_EQ(vk().SP_SetDashTextSprite(3, 100, 4), 0) << "no room inside the margins";
    // The failed call leaves sprite 3 at the height 20 it had.
    EXPECT_EQ(vk().SP_GetHeight(3), 20);
    vk().SP_SetTextSpriteSize(0);
    EXPECT_EQ(vk().SP_SetTextSprite(4, &a), 0);
    EXPECT_EQ(vk().SP_IsUsing(4), 0) << "nothing made for an image that could not be drawn";

    // Weights the renderer cannot use are clamped when drawing.
    vk().SP_SetTextSpriteSize(16);
    vk().SP_SetTextSpriteBoldWeight(std::numeric_limits<float>::quiet_NaN());
    vk().SP_SetTextSpriteEdgeWeight(-4.0f);
    ASSERT_EQ(vk().SP_SetTextSprite(5, &wide), 1);
    // The edge weight -4 acts as 0, so the double-byte image is the bare 16-pixel size.
    EXPECT_EQ(vk().SP_GetWidth(5), 16);
    EXPECT_TRUE(engine_.errors().empty());
}

}  // namespace
