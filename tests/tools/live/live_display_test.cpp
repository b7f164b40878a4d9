// A real window on a virtual X server: what it shows is read back from the window's renderer and
// compared with the frames of a headless run. And without any display, the player says so.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>

#include "live_fixture.h"

// SDL talks to the session bus for an X window (screen saver, input methods), and libdbus keeps a
// buffer it never frees. The sanitizer build's leak check would count it against the test: let it
// pass for libdbus alone.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// An Xvfb server on a display number it picks itself, stopped when this goes.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1), dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (pid_ > 0 && poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& name() const { return display_; }  // empty when the server did not start

private:
    pid_t pid_ = -1;
    std::string display_;
};

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

TEST(LiveDisplay, ARealWindowShowsTheFramesOfAHeadlessRun) {
    if (!on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    test_support::TempDir dir;
    const std::string scene = dir / "moving.scene";
    std::ofstream(scene) << live_test::kMovingSprite;
    const auto headless = live_test::headless_frames(scene, dir / "headless", "--size 160x120");
    ASSERT_EQ(headless.size(), 3u);

    VirtualDisplay x;
    ASSERT_FALSE(x.name().empty()) << "Xvfb did not start";
    live_test::ScopedEnv display("DISPLAY", x.name()), video("SDL_VIDEODRIVER", "x11");
    // Xvfb has no GPU: SDL's software renderer draws into the X window. (Mesa's software GL would
    // do the same work, and leave the sanitizer build allocations it loses when it is unloaded.)
    live_test::ScopedEnv renderer("SDL_RENDER_DRIVER", "software"), framebuffer("SDL_FRAMEBUFFER_ACCELERATION", "0");
    auto live = live_test::open_live(160, 120);
    ASSERT_TRUE(live);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    live_test::Watch watch(*live);
    EXPECT_EQ(live_test::play_live(watch, live_test::player_options(dir / "live", 160, 120), live_test::kMovingSprite),
              vesper_play::Outcome::kPassed);
    ASSERT_EQ(watch.shown.size(), headless.size());
    for (size_t i = 0; i < headless.size(); ++i) EXPECT_TRUE(watch.shown[i] == headless[i]) << "frame " << i;
}

TEST(LiveDisplay, WithoutADisplayTheWindowIsRefusedInOneLineOrLeftOutWhenAsked) {
    test_support::TempDir dir;
    const std::string scene = dir / "short.scene";
    std::ofstream(scene) << "Update => 1\n!frame done.png\n";
    const std::string play = std::string("SDL_VIDEODRIVER=no-such-driver ") + VESPER_PLAY + " " + scene + " --out " + dir.path();
    const std::string said = dir / "said.txt";

    EXPECT_EQ(std::system((play + " --window 2>" + said).c_str()) >> 8, 2);
    std::ifstream refused(said);
    std::string line, rest;
    std::getline(refused, line);
    EXPECT_NE(line.find("no display"), std::string::npos) << line;
    EXPECT_FALSE(std::getline(refused, rest)) << "more than one line: " << rest;
    EXPECT_FALSE(std::filesystem::exists(dir / "done.png"));

    EXPECT_EQ(live_test::run_command(play + " --window=auto"), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "done.png")) << "played headless";
}

}  // namespace
