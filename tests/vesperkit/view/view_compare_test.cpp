// The Direct3D view against the software composition: the same scenes give the same frames within
// one step per channel, on either device; the documented differences each have their own case.
#include "platform/codepage.h"
#include "support/script_values.h"
#include "vesperkit/view/view_fixture.h"

namespace view_test {
namespace {

TEST_P(ViewTest, OpaqueTranslucentAndAlphaMapSpritesMatchTheComposition) {
    ASSERT_EQ(vk().SetWP_Color(30, 60, 90), 1);
    picture(1, 40, 30, 11, false);  // opaque
    place(1, -10, 5, 1);            // cut at the left edge
    picture(2, 50, 40, 12, true);   // alpha map
    place(2, 30, 20, 2);
    picture(3, 33, 27, 13, false);  // translucent, odd size
    place(3, 70, 45, 3);            // cut at the right and bottom edges
    ASSERT_EQ(vk().SP_SetBlendRate(3, 100), 1);
    picture(4, 20, 20, 14, true);   // alpha map and rate
    place(4, 5, 40, 2);             // equal z: drawn after 2 by position
    ASSERT_EQ(vk().SP_SetBlendRate(4, 170), 1);
    picture(5, 16, 16, 15, false);  // hidden
    ASSERT_EQ(vk().SP_SetShow(5, 0), 1);
    const Pixels software = frame(0);
    const Pixels direct3d = frame(1);
    expect_close(direct3d, software, 1, "view vs composition");
}

TEST_P(ViewTest, PowerOfTwoTexturesDoNotChangeTheImage) {
    picture(1, 37, 21, 21, true);
    place(1, 3, 4, 0);
    picture(2, 65, 33, 22, false);
    place(2, 20, 25, 1);
    ASSERT_EQ(vk().SP_SetBlendRate(2, 200), 1);
    const Pixels exact = frame(1);
    vk().DX_SetUsePower2Texture(1);
    EXPECT_EQ(vk().DX_GetUsePower2Texture(), 1);
    // Textures are made under the option when their surface changes: switching the view off and
    // on makes every one again.
    ASSERT_EQ(vk().VIEW_SetMode(0), 1);
    const Pixels rounded = frame(1);
    EXPECT_EQ(rounded, exact);
}

TEST_P(ViewTest, BrightnessScalesTheColourOnlyInTheView) {
    ASSERT_EQ(vk().SP_Create(1, 20, 20, 200, 100, 50, 255), 1);
    ASSERT_EQ(vk().SP_SetBrightness(1, 128), 1);
    const Pixels software = frame(0);
    const Pixels direct3d = frame(1);
    EXPECT_EQ(software.at(5, 5), 0xC86432u);
    const uint32_t halved = uint32_t(200 * 128 / 255) << 16 | uint32_t(100 * 128 / 255) << 8 | uint32_t(50 * 128 / 255);
    EXPECT_LE(worst_channel(direct3d.at(5, 5), halved), 1) << std::hex << direct3d.at(5, 5);
}

TEST_P(ViewTest, DrawMethodsPlayNoPartInTheView) {
    ASSERT_EQ(vk().SetWP_Color(100, 100, 100), 1);
    picture(1, 30, 30, 31, false);
    ASSERT_EQ(vk().SP_SetBlendRate(1, 150), 1);
    const Pixels plain = frame(1);
    for (int method : {1, 2, 3}) {
        ASSERT_EQ(vk().SP_SetDrawMethod(1, method), 1);
        EXPECT_EQ(frame(1), plain) << "method " << method;
    }
    // The composition adds with method 1, so the two back ends part there.
    EXPECT_NE(frame(0), plain);
}

TEST_P(ViewTest, TheViewOffsetMovesOnlyTheComposition) {
    ASSERT_EQ(vk().SP_Create(1, 10, 10, 255, 255, 255, 255), 1);
    vk().VIEW_SetOffsetPos(10, 20);
    const Pixels software = frame(0);
    const Pixels direct3d = frame(1);
    EXPECT_EQ(software.at(12, 22), 0xFFFFFFu);
    EXPECT_EQ(software.at(2, 2), 0u);
    EXPECT_EQ(direct3d.at(2, 2), 0xFFFFFFu);
    EXPECT_EQ(direct3d.at(12, 22), 0u);
}

TEST_P(ViewTest, CustomSpritesAreLeftToTheirPlugins) {
    ASSERT_EQ(vk().SetWP_Color(10, 20, 30), 1);
    ASSERT_EQ(vk().SP_CreateCustom(1), 1);
    const Pixels direct3d = frame(1);
    // No plug-in draws the custom sprite, so only the wallpaper shows.
    for (uint32_t v : direct3d.argb) ASSERT_EQ(v, 0x0A141Eu);
}

// Typed characters are quads of their own over the sprite's; they follow the sprite when it moves.
TEST_P(ViewTest, TypedTextMatchesTheCompositionWhereverTheSpriteGoes) {
    platform::set_ansi_code_page(platform::kCodePageGbk);  // the code page of the fonts
    ASSERT_EQ(vk().SP_Create(1, 70, 40, 40, 60, 200, 255), 1);
    ASSERT_EQ(vk().SP_SetBlendRate(1, 220), 1);
    test_support::ScriptString text("Ab");
    test_support::ScriptPage look(std::vector<int>(13, kScriptInt));
    const int members[13] = {255, 240, 100, 24, 400, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 13; ++i) look.at(i) = members[i];
    ASSERT_EQ(vk().SP_TextDraw(1, &text, &look), 1);
    for (const auto& [x, y] : {std::pair{5, 6}, std::pair{20, 17}}) {
        ASSERT_EQ(vk().SP_SetPos(1, x, y), 1);
        const Pixels software = frame(0);
        const Pixels direct3d = frame(1);
        expect_close(direct3d, software, 1, "typed text");
        // The ink is red-yellow over a blue sprite: the text did show.
        int inked = 0;
        for (int py = y; py < y + 40; ++py)
            for (int px = x; px < x + 70; ++px) inked += (direct3d.at(px, py) >> 16 & 0xFF) > 150;
        EXPECT_GT(inked, 20);
    }
    platform::set_ansi_code_page(platform::kCodePageShiftJis);
}

INSTANTIATE_TEST_SUITE_P(Devices, ViewTest, testing::Values(DeviceKind::kSoft, DeviceKind::kGl), kind_name);

}  // namespace
}  // namespace view_test
