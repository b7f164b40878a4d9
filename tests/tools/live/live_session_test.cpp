// The live mode under SDL's offscreen video driver: the person's input reaches the engine as the
// scene commands do, the window shows the frames a headless run computes, a recording replays to
// them, and closing, pausing and failing end or hold the run as a person expects. The sprite
// engine starts once a process, so each test plays one run (ctest gives each test its own).
#include <fstream>
#include <iterator>

#include "live_fixture.h"
#include "platform/window.h"

namespace {

using live_test::push_key;
using live_test::push_window_event;

constexpr int kWidth = 160, kHeight = 120;

class LiveSession : public ::testing::Test {
protected:
    live_test::ScopedEnv video_{"SDL_VIDEODRIVER", "offscreen"};
    live_test::ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
    test_support::TempDir dir_;
};

TEST_F(LiveSession, KeysButtonsMouseWheelAndFocusReachTheEngine) {
    auto live = live_test::open_live(kWidth, kHeight);
    ASSERT_TRUE(live);
    live_test::Watch watch(*live);
    const Uint32 window = live->window().id();

    push_key(SDLK_a, true);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = window, e.button.button = SDL_BUTTON_LEFT, e.button.x = 30, e.button.y = 40;
    live_test::push(e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = window, e.wheel.y = 2;
    live_test::push(e);
    e.wheel.y = -1;
    live_test::push(e);
    push_key(SDLK_F12, true);  // the snapshot key, never the game's
    // Letting go, leaving the window and losing the focus, after the first frame.
    watch.after_present = [window](int) {
        push_key(SDLK_a, false);
        SDL_Event up{};
        up.type = SDL_MOUSEBUTTONUP;
        up.button.windowID = window, up.button.button = SDL_BUTTON_LEFT, up.button.x = 30, up.button.y = 40;
        live_test::push(up);
        push_window_event(window, SDL_WINDOWEVENT_LEAVE);
    };
    std::string log;
    EXPECT_EQ(live_test::play_live(watch, live_test::player_options(dir_.path(), kWidth, kHeight),
                                   "KEY_GetState 0x41 => 1\nKey_IsDown 0x41 => 1\n"
                                   "Mouse_GetPos &x &y => 1\n!expect &x == 30\n!expect &y == 40\n"
                                   "KEY_GetState 1 => 1\nKey_IsDown 1 => 1\n"
                                   "Mouse_GetWheel &f &b\n!expect &f == 2\n!expect &b == 1\n"
                                   "KEY_GetState 0x7B => 0\nKey_IsDown 0x7B => 0\n"
                                   "Update => 1\n"
                                   // Up again, the key's flag stays until the game clears it.
                                   "KEY_GetState 0x41 => 0\nKey_IsDown 0x41 => 1\nKEY_GetState 1 => 0\n"
                                   "Mouse_GetPos &x &y => 0\n",
                                   &log),
              vesper_play::Outcome::kPassed)
        << log;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "snapshot-1.png"));
}

TEST_F(LiveSession, AJoystickReachesTheJoystickPlugin) {
    auto live = live_test::open_live(kWidth, kHeight);
    ASSERT_TRUE(live);
    live_test::Watch watch(*live);
    // An offscreen window never has the focus, and SDL keeps joystick input from windows without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // SDL's virtual device: a pad with two axes and four buttons that the test moves.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_TRUE(pad);
    SDL_JoystickSetVirtualButton(pad, 2, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(pad, 1, 16384);
    SDL_JoystickUpdate();
    std::string log;
    EXPECT_EQ(live_test::play_live(watch, live_test::player_options(dir_.path(), kWidth, kHeight),
                                   "Tessaly.Joystick_GetNumofDevice => 1\n"
                                   "Tessaly.Joystick_IsKeyDown 0 2 => 1\nTessaly.Joystick_IsKeyDown 0 1 => 0\n"
                                   "Tessaly.Joystick_GetAxis 0 1 => 0.5\nTessaly.Joystick_GetAxis 0 0 => 0\n",
                                   &log),
              vesper_play::Outcome::kPassed)
        << log;
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
}

TEST_F(LiveSession, LosingTheFocusMakesTheGameWindowInactive) {
    auto live = live_test::open_live(kWidth, kHeight);
    ASSERT_TRUE(live);
    live_test::Watch watch(*live);
    std::vector<bool> active;
    // The engine asks for the active window while it sleeps after a frame: look at each frame.
    watch.after_present = [&, window = live->window().id()](int presents) {
        active.push_back(platform::active_window() != nullptr);
        if (presents == 1) push_window_event(window, SDL_WINDOWEVENT_FOCUS_LOST);
        if (presents == 2) push_window_event(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    };
    EXPECT_EQ(live_test::play_live(watch, live_test::player_options(dir_.path(), kWidth, kHeight),
                                   "Update => 1\nUpdate => 1\nUpdate => 1\n"),
              vesper_play::Outcome::kPassed);
    EXPECT_EQ(active, (std::vector<bool>{true, false, true}));
}

TEST_F(LiveSession, ClosingTheWindowEndsTheRunAtOnce) {
    auto live = live_test::open_live(kWidth, kHeight);
    ASSERT_TRUE(live);
    live_test::Watch watch(*live);
    watch.after_present = [](int presents) {
        if (presents == 3) live_test::push_quit();
    };
    // Without the close this scene would play for half an hour.
    EXPECT_EQ(live_test::play_live(watch, live_test::player_options(dir_.path(), kWidth, kHeight),
                                   "!repeat 100000\nUpdate => 1\n!advance 1\n!end\n"),
              vesper_play::Outcome::kPassed);
    EXPECT_EQ(watch.shown.size(), 3u);
}

TEST_F(LiveSession, TheWindowShowsTheFramesOfAHeadlessRun) {
    const std::string scene = dir_ / "moving.scene";
    std::ofstream(scene) << live_test::kMovingSprite;
    const auto headless = live_test::headless_frames(scene, dir_ / "headless", "--size 160x120");
    ASSERT_EQ(headless.size(), 3u);
    EXPECT_NE(headless[0], headless[1]);

    auto live = live_test::open_live(kWidth, kHeight);
    ASSERT_TRUE(live);
    live_test::Watch watch(*live);
    EXPECT_EQ(live_test::play_live(watch, live_test::player_options(dir_ / "live", kWidth, kHeight), live_test::kMovingSprite),
              vesper_play::Outcome::kPassed);
    ASSERT_EQ(watch.shown.size(), headless.size());
    for (size_t i = 0; i < headless.size(); ++i) EXPECT_TRUE(watch.shown[i] == headless[i]) << "frame " << i;
}

TEST_F(LiveSession, ARecordedRunReplaysHeadlessToTheSameFrames) {
    auto live = live_test::open_live(kWidth, kHeight);
    ASSERT_TRUE(live);
    live_test::Watch watch(*live);
    const Uint32 window = live->window().id();
    // Control held makes the engine skip nine frames in ten, so when it went down decides which
    // frames are shown at all.
    watch.after_present = [window](int presents) {
        if (presents == 2) {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = window, e.motion.x = 70, e.motion.y = 20;
            live_test::push(e);
            e = {};
            e.type = SDL_MOUSEWHEEL;
            e.wheel.windowID = window, e.wheel.y = 3;
            live_test::push(e);
            push_key(SDLK_F12, true);
        }
        if (presents == 3) push_key(SDLK_LCTRL, true);
    };
    vesper_play::PlayerOptions options = live_test::player_options(dir_ / "live", kWidth, kHeight);
    options.record = dir_ / "recorded.scene";
    const std::string scene = std::string(live_test::kMovingSprite) + "!repeat 25\nSP_SetPos 2 5 5 => 1\nUpdate\n!advance 16\n!end\n";
    EXPECT_EQ(live_test::play_live(watch, options, scene), vesper_play::Outcome::kPassed);
    // 3 frames, then Control is down for the whole loop: the 10th and the 20th of its 25 frames.
    EXPECT_EQ(watch.shown.size(), 3u + 2u);

    std::ifstream in(options.record);
    const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line : {"!mouse 70 20\n", "!wheel 3 0\n", "!frame snapshot-1.png\n", "!key 17 down\n"})
        EXPECT_NE(recorded.find(line), std::string::npos) << line << " in\n" << recorded;

    const auto replayed = live_test::headless_frames(options.record, dir_ / "replay", "--size 160x120");
    ASSERT_EQ(replayed.size(), watch.shown.size());
    for (size_t i = 0; i < replayed.size(); ++i) EXPECT_TRUE(replayed[i] == watch.shown[i]) << "frame " << i;
    std::vector<uint8_t> live_snapshot, replayed_snapshot;
    ASSERT_TRUE(host::read_file(dir_ / "live/snapshot-1.png", live_snapshot));
    ASSERT_TRUE(host::read_file(dir_ / "replay/snapshot-1.png", replayed_snapshot));
    EXPECT_EQ(live_snapshot, replayed_snapshot);
}

TEST_F(LiveSession, PauseWaitsForAKeyTheGameNeverSees) {
    auto live = live_test::open_live(kWidth, kHeight);
    ASSERT_TRUE(live);
    live_test::Watch watch(*live);
    watch.on_pause = [] { push_key(SDLK_a, true); };
    std::string log;
    EXPECT_EQ(live_test::play_live(watch, live_test::player_options(dir_.path(), kWidth, kHeight),
                                   "Update => 1\n!pause\nKEY_GetState 0x41 => 0\nKey_IsDown 0x41 => 0\nUpdate => 1\n",
                                   &log),
              vesper_play::Outcome::kPassed)
        << log;
    EXPECT_EQ(watch.pauses, 1);
    EXPECT_EQ(watch.shown.size(), 2u);
}

TEST_F(LiveSession, AFailedCheckHoldsTheFailingFrameWithItsMessageUntilClosed) {
    auto live = live_test::open_live(kWidth, kHeight);
    ASSERT_TRUE(live);
    live_test::Watch watch(*live);
    vesper_play::PlayerOptions options = live_test::player_options(dir_.path(), kWidth, kHeight);
    options.record = dir_ / "bug.scene";
    EXPECT_EQ(live_test::play_live(watch, options, "Update => 1\nGetScreenWidth => 5\n!frame after.png\n"),
              vesper_play::Outcome::kCheckFailed);
    // The recording is a bug report: it ends with the check that failed.
    std::ifstream in(options.record);
    const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(recorded.find("Update => 1\nGetScreenWidth => 5\n"), std::string::npos) << recorded;
    EXPECT_EQ(recorded.find("after.png"), std::string::npos) << recorded;
    EXPECT_EQ(watch.holds, 1);
    EXPECT_NE(std::string(SDL_GetWindowTitle(live->window().sdl_window())).find("live.scene:2: GetScreenWidth returned 160, expected 5"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "after.png")) << "the run went on past the failure";
}

TEST_F(LiveSession, ASceneErrorHoldsTheWindowTheSameWay) {
    auto live = live_test::open_live(kWidth, kHeight);
    ASSERT_TRUE(live);
    live_test::Watch watch(*live);
    EXPECT_EQ(live_test::play_live(watch, live_test::player_options(dir_.path(), kWidth, kHeight),
                                   "Update => 1\nNoSuchExport\n"),
              vesper_play::Outcome::kSceneError);
    EXPECT_EQ(watch.holds, 1);
    EXPECT_NE(std::string(SDL_GetWindowTitle(live->window().sdl_window())).find("live.scene:2:"), std::string::npos);
}

}  // namespace
