// The host interfaces the engine asks for at start-up.
#include <gtest/gtest.h>

#include "support/engine_host.h"

namespace {

using test_support::EngineHost;
using test_support::sjis;

TEST(HostInterfaces, EachMissingOneIsReported) {
    const char* const names[] = {"IMainSurface", "IInputDevice2", "ITimer", "IMouseWheel", "IWinMsg",
                                 "IMsgBox", "IShutdown", "IVM", "IVolumeValancer"};
    for (const char* name : names) {
        EXPECT_EXIT(
            {
                platform::fail(std::string("host.") + name);
                EngineHost engine;
                const bool ok = engine.init();
                const std::string want = sjis(std::string("TARN初期化エラー(IHostcore)\n") + name + "取得失敗\n\n");
                test_support::exit_child(test_support::one_box_difference(engine, ok, want));
            },
            testing::ExitedWithCode(0), "")
            << name;
    }
}

TEST(HostInterfaces, SeveralMissingAreListedInAskingOrder) {
    platform::fail("host.IVolumeValancer");
    platform::fail("host.ITimer");
    platform::fail("host.IMsgBox");
    EngineHost engine;
    EXPECT_FALSE(engine.init());
    ASSERT_EQ(engine.message_boxes().size(), 1u);
    EXPECT_EQ(engine.message_boxes()[0].text,
              sjis("TARN初期化エラー(IHostcore)\nITimer取得失敗\nIMsgBox取得失敗\nIVolumeValancer取得失敗\n\n"));
}

// The window, key state and reset flag are checked before the report of the nine: without them
// start-up ends without a word, even when other interfaces are missing too.
TEST(HostInterfaces, WindowKeyStateAndResetFailSilently) {
    for (const char* name : {"IMainWindow", "IKeyState", "IResetFlag"}) {
        EXPECT_EXIT(
            {
                platform::fail(std::string("host.") + name);
                platform::fail("host.IMouseWheel");
                EngineHost engine;
                const bool ok = engine.init();
                std::string difference;
                if (ok) difference += "Init answered 1; ";
                if (!engine.message_boxes().empty()) difference += "a box showed [" + engine.message_boxes()[0].text + "]; ";
                if (!engine.errors().empty()) difference += "an error showed [" + engine.errors()[0] + "]";
                test_support::exit_child(difference);
            },
            testing::ExitedWithCode(0), "")
            << name;
    }
}

TEST(HostInterfaces, DebugModeIsOptional) {
    platform::fail("host.IDebugMode");
    EngineHost engine;
    EXPECT_TRUE(engine.init());
}

}  // namespace
