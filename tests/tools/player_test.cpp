// The scene player as a person runs it: exit status, what it prints, the files it writes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "host/png_codec.h"
#include "support/temp_dir.h"

namespace {

struct PlayerRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

// Writes the scene to test.scene in the given directory and runs the player on it with --out
// pointing at dir/out and the extra options after that. It then reads everything the player prints
// and returns that text with the exit code. Each call overwrites test.scene, so tests that reuse
// one directory run their scenes one after another.
PlayerRun play(const test_support::TempDir& dir, const std::string& scene, const std::string& options = "") {
    const std::string path = dir / "test.scene";
    // The ofstream is a temporary, so it is destroyed at the end of this statement. That flushes
    // and closes the file before the player is started.
    std::ofstream(path) << scene;
    // The trailing 2>&1 sends stderr into the same pipe, so messages from either stream end up in
    // output, in the order the player wrote them.
    const std::string command = std::string(VESPER_PLAY) + " " + path + " --out " + (dir / "out") + " " + options + " 2>&1";
    PlayerRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    // fgets returns at most 4095 characters per call. A longer line arrives in several pieces, and
    // appending them one after another keeps the output whole.
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    // pclose waits for the player to finish and returns its wait status, not its exit code.
    // WIFEXITED and WEXITSTATUS decode that status, and a player killed by a signal is reported as
    // -1.
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The --size option sets the screen to 320x200. !errors 2 requires exactly two Error reports. The
// !repeat block runs !wheel 2 1 three times, so the wheel totals are 3×2 = 6 and 3×1 = 3. After
// !mouse off, Mouse_GetPos returns 0.
TEST(Player, ASceneWhoseChecksHoldExitsZero) {
    test_support::TempDir dir;
    const PlayerRun run = play(dir,
                         "GetScreenWidth => 320\nGetScreenHeight => 200\n"
                         "Error \"one\"\nError \"two\"\n!errors 2\n"
                         "!mouse 7 9\nMouse_GetPos &x &y => 1\n!expect &x == 7\n!expect &y == 9\n"
                         "!mouse off\nMouse_GetPos &x &y => 0\n"
                         "!repeat 3\n!wheel 2 1\n!end\nMouse_GetWheel &f &b\n!expect &f == 6\n!expect &b == 3\n"
                         "Debug_GetFuncStack $s -1\n!expect $s == \"\"\n",
                         "--size 320x200");
    EXPECT_EQ(run.status, 0) << run.output;
    // The text of each Error call reaches the output behind a "[report] " prefix.
    EXPECT_NE(run.output.find("[report] one"), std::string::npos);
}

TEST(Player, StructuresAndArraysTakeValuesAndCheckOneMemberOrElement) {
    test_support::TempDir dir;
    // A %p.N or @a.N operand addresses a member or element by index. Setting @a.2 on an array
    // never set before grows it to three elements, with the earlier two left at 0, which gives [0,
    // 0, 7].
    const PlayerRun ok = play(dir,
                              "!struct p int int bool = [255, -3, 1]\n!expect %p.0 == 255\n!expect %p.1 == -3\n"
                              "!set %p.1 24\n!expect %p.1 == 24\n!expect %p.2 == 1\n"
                              "!set @a.2 7\n!expect @a == [0, 0, 7]\n!expect @a.2 == 7\n"
                              "!struct names string string = [\"a\", \"b\"]\n");
    EXPECT_EQ(ok.status, 0) << ok.output;

    const PlayerRun wrong = play(dir, "!struct p int int = [1, 2]\n!expect %p.1 == 3\n!set @a.0 5\n!expect @a.0 == 6\n");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.output.find(":2: !expect p.1 is 2, expected 3"), std::string::npos) << wrong.output;
    EXPECT_NE(wrong.output.find(":4: !expect a.0 is 5, expected 6"), std::string::npos) << wrong.output;

    struct Case {
        std::string scene, message;
    };
    // Each of these is a scene error and exits 2. The check searches for the message with the
    // scene's path and line prepended.
    const Case errors[] = {
        {"!struct p int int = [1]\n", ":1: one initial value for each member"},
        {"!struct p int string = [1, 2]\n", ":1: initial values are ints for int, float and bool members"},
        {"!struct p int\n!set %p.1 4\n", ":2: %p.1: no such member"},
        {"!set %q.0 4\n", ":1: structure %q was not declared with !struct"},
        {"!expect @a.3 == 1\n", ":1: @a.3: no such element"},
        {"!set @a 4\n", ":1: !set %p.N value or !set @a.N value"},
        {"!struct p int\n!set %p.0 \"x\"\n", ":2: %p.0 is not a string"},
    };
    // All cases share one directory, because play overwrites test.scene on each call.
    for (const Case& c : errors) {
        const PlayerRun run = play(dir, c.scene);
        EXPECT_EQ(run.status, 2) << c.scene;
        EXPECT_NE(run.output.find((dir / "test.scene") + c.message), std::string::npos) << run.output;
    }
}

TEST(Player, NestedStructuresAndArraysAreBuiltWalkedAndRefused) {
    test_support::TempDir dir;
    // A *N suffix repeats a member N times. So item has ints at 0 and 1 and a string at 2, and
    // state has an int[] at both 3 and 4. Setting %scene.3.1.2 grows the item array to two entries
    // and leaves entry 0 at its defaults, so its string reads "".
    const PlayerRun ok = play(dir,
                              "!struct item int*2 string\n"
                              "!struct state int string bool int[]*2\n"
                              "!struct scene int %state list %item[] int[]\n"
                              "!set %scene.1.1 \"tide\"\n!expect %scene.1.1 == \"tide\"\n"
                              "!set %scene.1.4 [4, 5, 6]\n!expect %scene.1.4 == [4, 5, 6]\n!expect %scene.1.3 == []\n"
                              "!set %scene.2 [7]\n!expect %scene.2 == [7]\n"
                              "!set %scene.3.1.2 \"second\"\n!expect %scene.3.1.2 == \"second\"\n"
                              "!expect %scene.3.0.2 == \"\"\n!set %scene.3.1.0 9\n!expect %scene.3.1.0 == 9\n"
                              "!refuse %scene.4 resize\n!refuse @a set 1\n!set @a.0 3\n!expect @a.0 == 3\n"
                              "!refuse @a none\n!set @a.1 4\n!expect @a == [3, 4]\n"
                              "!struct look int float\n!set %look.1 1.5\n!expect %look.1 == 1.5\n");
    EXPECT_EQ(ok.status, 0) << ok.output;

    struct Case {
        std::string scene, message;
    };
    const Case errors[] = {
        {"!struct s int %none\n", ":1: structure %none was not declared with !struct"},
        {"!refuse @a resize\n!set @a.0 1\n", ":2: @a.0: the host refused to resize the array at index 0"},
        {"!set @a.0 0\n!refuse @a set 0\n!set @a.0 1\n", ":3: the host refused to set @a.0"},
        {"!set @a.0 0\n!refuse @a read 0\n!expect @a.0 == 0\n", ":3: the host refused to give @a.0"},
        {"!struct s int\n!expect %s.0.1 == 0\n", ":2: %s.0.1: nothing is inside the value at index 0"},
        {"!struct s int\n!set %s.0 1.5\n", ":2: %s.0 is not a float"},
    };
    for (const Case& c : errors) {
        const PlayerRun run = play(dir, c.scene);
        EXPECT_EQ(run.status, 2) << c.scene;
        EXPECT_NE(run.output.find((dir / "test.scene") + c.message), std::string::npos) << c.scene << run.output;
    }
}

TEST(Player, ASceneSavesChangesAndLoadsAModel) {
    test_support::TempDir dir;
    // The *N counts put the last member of state at index 57 (30 ints, a string, 16 ints, 4
    // arrays, an int, 4 arrays, an int, then the bool). In scene, the five trailing ints are 7 to
    // 11. The changes made after the save must be gone once the keeper is reloaded. The refusals
    // at the end make Load and GetADVScene return 0.
    const PlayerRun run = play(dir,
                               "!struct item int*3 string int*16\n"
                               "!struct state int*30 string int*16 int[]*4 int int[]*4 int bool\n"
                               "!struct scene int %state list %item[] int[]*3 int*5\n"
                               "!set %scene.0 5\n!set %scene.1.30 \"abc\"\n!set %scene.1.57 1\n"
                               "!set %scene.3.1.3 \"ab\"\n!set %scene.4 [1, 2]\n!set %scene.11 11\n"
                               "ADVSceneKeeper_AddADVScene %scene => 1\n"
                               "ADVSceneKeeper_Save @saved => 1\n!expect @saved.0 == 65\n"
                               "!set %scene.0 9\n!set %scene.3.1.3 \"changed\"\n"
                               "ADVSceneKeeper_Clear\nADVSceneKeeper_GetNumofADVScene => 0\n"
                               "ADVSceneKeeper_Load @saved => 1\n"
                               "ADVSceneKeeper_GetADVScene 0 %scene => 1\n"
                               "!expect %scene.0 == 5\n!expect %scene.1.30 == \"abc\"\n!expect %scene.1.57 == 1\n"
                               "!expect %scene.3.1.3 == \"ab\"\n!expect %scene.3.0.3 == \"\"\n"
                               "!expect %scene.4 == [1, 2]\n!expect %scene.11 == 11\n"
                               "!refuse @saved read 3\nADVSceneKeeper_Load @saved => 0\n"
                               "!refuse %scene.4 resize\nADVSceneKeeper_GetADVScene 0 %scene => 0\n"
                               "CharSpriteManager_CreateHandle => 0\n"
                               "CharSprite_SetCharDirect 0 \"A\" 0 16 255 255 255 0 0 0 0 0\n"
                               "SP_IsUsing 2000 => 1\nCharSprite_GetChar 0 $c\n!expect $c == \"A\"\n");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(Player, AFailedCheckNamesFileLineAndValuesAndExitsOne) {
    test_support::TempDir dir;
    // Without --size the screen width reads 800, so the first check fails. !errors 1 then fails
    // because no Error was called. Either failure gives exit status 1.
    const PlayerRun run = play(dir, "GetScreenWidth => 640\n!errors 1\nKey_ClearFlag => 1\n");
    EXPECT_EQ(run.status, 1);
    const std::string scene = dir / "test.scene";
    EXPECT_NE(run.output.find(scene + ":1: GetScreenWidth returned 800, expected 640"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(scene + ":2: expected 1 error reports, saw 0"), std::string::npos) << run.output;
}

TEST(Player, SceneErrorsExitTwoWithFileAndLine) {
    struct Case {
        std::string scene;
        std::string message;
    };
    const Case cases[] = {
        {"Update\n!frame\n", ":2: !frame: wrong number of operands"},
        {"NoSuchExport 1\n", ":1: Vesperkit has no export NoSuchExport"},
        {"\nSP_Nothing\nKey_IsDown \"a\"\n", ":2: Vesperkit has no export SP_Nothing"},
        {"Key_IsDown \"a\"\n", ":1: Key_IsDown: argument 1 is of the wrong kind"},
        {"Key_IsDown 1 2\n", ":1: Key_IsDown: takes 1 arguments, 2 given"},
        {"GetInterface 5\n", ":1: GetInterface: this export cannot be called from a scene"},
        {"Nowhere.Call\n", ":1: unknown plug-in Nowhere"},
    };
    for (const Case& c : cases) {
        // Each case runs in a fresh directory.
        test_support::TempDir dir;
        const PlayerRun run = play(dir, c.scene);
        EXPECT_EQ(run.status, 2) << c.scene;
        EXPECT_NE(run.output.find((dir / "test.scene") + c.message), std::string::npos) << run.output;
    }
}

TEST(Player, FocusDecidesTheInactiveWindowSleepAndPauseIsANoOpHeadless) {
    test_support::TempDir dir;
    // Each drawn frame sleeps 1 ms, and 50 ms more while another window has the focus.
    const PlayerRun run = play(dir,
                               "SYSTEM_SetConfigOverFrameRateSleep 0\nSYSTEM_SetConfigSleepByInactiveWindow 1\n"
                               "Timer_Get => 100000\nUpdate => 1\nTimer_Get => 100001\n"
                               "!focus off\n!pause\nUpdate => 1\nTimer_Get => 100052\n"
                               "!focus on\nUpdate => 1\nTimer_Get => 100053\n");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(Player, JoysticksTakeButtonsAndAxesOnlyOnceConnected) {
    test_support::TempDir dir;
    const PlayerRun run = play(dir,
                               "!joysticks 2\n!joystick 1 button 3 down\n!joystick 1 axis 0 -0.25\n"
                               "Tessaly.Joystick_GetNumofDevice => 2\nTessaly.Joystick_IsKeyDown 1 3 => 1\n"
                               "Tessaly.Joystick_GetAxis 1 0 => -0.25\nTessaly.Joystick_IsKeyDown 0 3 => 0\n");
    EXPECT_EQ(run.status, 0) << run.output;
    // Button events are refused for joystick index 1 when only one joystick is connected, and the
    // player exits 2.
    const PlayerRun unplugged = play(dir, "!joysticks 1\n!joystick 1 button 0 down\n");
    EXPECT_EQ(unplugged.status, 2);
    EXPECT_NE(unplugged.output.find(":2: joystick 1 was not connected with !joysticks"), std::string::npos)
        << unplugged.output;
}

TEST(Player, CallsOtherPlugins) {
    test_support::TempDir dir;
    std::ofstream(dir / "here.txt") << "x";
    // The file paths are absolute, so the result does not depend on the player's working
    // directory.
    const PlayerRun run = play(dir, "Ordwell.ExistFile \"" + (dir / "here.txt") + "\" => 1\nOrdwell.ExistFile \"" +
                                  (dir / "gone.txt") + "\" => 0\nTessaly.Joystick_GetNumofDevice => 0\n");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(Player, WritesTheWindowImageAsPng) {
    test_support::TempDir dir;
    // The name after !frame is a file written inside the --out directory, at the window size given
    // with --size.
    const PlayerRun run = play(dir, "!frame first.png\n", "--size 16x8");
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(host::read_file(dir / "out/first.png", bytes));
    host::Image image;
    ASSERT_TRUE(host::decode_png(bytes, image));
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 8);
}

// The Direct3D view through either device writes the frame the software composition does.
TEST(Player, ViewModeOneThroughEitherDevice) {
    // The scene draws the same frame twice: once with software composition (soft.png) and once
    // after VIEW_SetMode 1 (view.png). Half blending at rate 128 puts the two drawing paths'
    // rounding to the test.
    const std::string scene = "SetWP_Color 10 20 30\nSP_Create 1 6 4 200 100 50 255\nSP_SetPos 1 3 2\n"
                              "SP_SetBlendRate 1 128\nUpdate => 1\n!frame soft.png\n"
                              "VIEW_SetMode 1 => 1\nUpdate => 1\n!frame view.png\nVIEW_GetMode => 1\n";
    auto image_of = [](const test_support::TempDir& dir, const char* name) {
        std::vector<uint8_t> bytes;
        host::Image image;
        EXPECT_TRUE(host::read_file(dir / (std::string("out/") + name), bytes));
        EXPECT_TRUE(host::decode_png(bytes, image));
        return image;
    };
    // The same scene runs once through each --device value, in its own directory.
    for (const std::string device : {"soft", "gl"}) {
        test_support::TempDir dir;
        const PlayerRun run = play(dir, scene, "--size 16x8 --device " + device);
        ASSERT_EQ(run.status, 0) << device << ": " << run.output;
        const host::Image composed = image_of(dir, "soft.png"), viewed = image_of(dir, "view.png");
        ASSERT_EQ(composed.bgra.size(), viewed.bgra.size());
        // Allowing a difference of up to 1 per colour byte tolerates the rounding differences
        // between the two ways of blending.
        for (size_t i = 0; i < composed.bgra.size(); ++i)
            ASSERT_LE(std::abs(int(composed.bgra[i]) - int(viewed.bgra[i])), 1) << device << " byte " << i;
    }
}

TEST(Player, BadCommandLinesExitTwo) {
    // Each option is invalid for its own reason, and every one must make the player exit 2.
    for (const std::string options : {"--size 0x5", "--codepage 1252", "--bogus", "--device d3d"}) {
        test_support::TempDir dir;
        EXPECT_EQ(play(dir, "Update\n", options).status, 2) << options;
    }
}

}  // namespace
