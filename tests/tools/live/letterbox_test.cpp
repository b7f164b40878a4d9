// Where the picture sits in a window of another shape, where a click lands on it, and which game
// key a keyboard key is.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>

#include "live/key_map.h"
#include "live/letterbox.h"

namespace {

using vesper_play::live::letterbox;
using vesper_play::live::Rect;
using vesper_play::live::window_to_picture;

TEST(Letterbox, ThePictureFillsOneSideAndIsCentredOnTheOther) {
    struct Case {
        int ww, wh, pw, ph;
        Rect want;
    };
    const Case cases[] = {
        {800, 600, 800, 600, {0, 0, 800, 600}},       // the same size
        {1600, 1200, 800, 600, {0, 0, 1600, 1200}},   // twice as large
        {1000, 600, 800, 600, {100, 0, 800, 600}},    // wider: bars left and right
        {800, 700, 800, 600, {0, 50, 800, 600}},      // taller: bars above and below
        {1280, 720, 800, 600, {160, 0, 960, 720}},
        {401, 300, 800, 600, {0, 0, 400, 300}},       // a pixel left over goes to the right bar
        {1, 1000, 800, 600, {0, 500, 1, 0}},          // too narrow for a single row
        {0, 600, 800, 600, {}},                       // a minimised window shows nothing
        {800, 600, 0, 600, {}},
    };
    for (const Case& c : cases) {
        const Rect r = letterbox(c.ww, c.wh, c.pw, c.ph);
        EXPECT_EQ((std::array{r.x, r.y, r.width, r.height}), (std::array{c.want.x, c.want.y, c.want.width, c.want.height}))
            << c.ww << "x" << c.wh << " for " << c.pw << "x" << c.ph;
    }
}

TEST(Letterbox, WindowPixelsMapToPicturePixelsAndBarsToNone) {
    const Rect r = letterbox(1280, 720, 800, 600);  // 960x720 at x 160
    struct Case {
        int wx, wy;
        bool on_picture;
        int px, py;
    };
    const Case cases[] = {
        {160, 0, true, 0, 0},        {1119, 719, true, 799, 599}, {640, 360, true, 400, 300},
        {159, 300, false, 0, 0},     {1120, 300, false, 0, 0},    {600, -1, false, 0, 0},
        {600, 720, false, 0, 0},
    };
    for (const Case& c : cases) {
        int px = -7, py = -7;
        EXPECT_EQ(window_to_picture(r, 800, 600, c.wx, c.wy, px, py), c.on_picture) << c.wx << "," << c.wy;
        if (c.on_picture) {
            EXPECT_EQ((std::array{px, py}), (std::array{c.px, c.py})) << c.wx << "," << c.wy;
        }
    }
    int px = 0, py = 0;
    EXPECT_FALSE(window_to_picture(letterbox(0, 0, 800, 600), 800, 600, 0, 0, px, py));
}

TEST(KeyMap, KeysBecomeTheGamesVirtualKeys) {
    struct Case {
        SDL_Keycode key;
        int vk;
    };
    const Case cases[] = {
        {SDLK_a, 0x41},      {SDLK_z, 0x5A},    {SDLK_0, 0x30},      {SDLK_9, 0x39},     {SDLK_F1, 0x70},
        {SDLK_F12, 0x7B},    {SDLK_RETURN, 0x0D}, {SDLK_KP_ENTER, 0x0D}, {SDLK_LCTRL, 0x11}, {SDLK_RCTRL, 0x11},
        {SDLK_LSHIFT, 0x10}, {SDLK_ESCAPE, 0x1B}, {SDLK_SPACE, 0x20}, {SDLK_LEFT, 0x25},  {SDLK_DOWN, 0x28},
        {SDLK_KP_0, 0x60},   {SDLK_KP_9, 0x69},  {SDLK_KP_DIVIDE, 0x6F}, {SDLK_MENU, 0},   {SDLK_F13, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(vesper_play::live::virtual_key(c.key), c.vk) << SDL_GetKeyName(c.key);
}

}  // namespace
