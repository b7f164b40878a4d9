// The music system starts on first use.
#include <gtest/gtest.h>

#include "support/engine_host.h"
#include "vesperkit/frame/tarn.h"

namespace {

using test_support::sjis;

// The engine linked into this test: its root was made when the program started.
class MusicStart : public testing::Test {
protected:
    // The clock is set first, and the service modules are loaded before Init. The root already
    // exists from program start, so Init works on that root.
    void SetUp() override {
        platform::set_clock(&clock_);
        host_.load_service_modules(VK_LIB_DIR);
        ASSERT_NE(g_pTARN, nullptr);
        ASSERT_EQ(Init(host_.hostcore(), 16), 1);
    }
    void TearDown() override {
        host_.release_root();
        platform::set_clock(nullptr);
        // heal_all lifts any fault a test set, so later tests start without it.
        platform::heal_all();
    }
    platform::SteppedClock clock_;
    host::ReferenceHost host_;
};

TEST_F(MusicStart, StartsOnceAndListensToTheMusicGroup) {
    CTARN* root = g_pTARN;
    // The first call starts the music system. The master volume's music entry then points at the
    // engine's music object, and the volume balancer gains a fourth listener.
    EXPECT_TRUE(root->InitMusicIfUninit());
    EXPECT_TRUE(root->music_started());
    ASSERT_NE(root->tarn_music(), nullptr);
    EXPECT_EQ(root->master_volume().music_, root->tarn_music());
    EXPECT_EQ(host_.volume.listener_count(), 4u);
    IMusicSystem2* music = root->music_system();
    // The second call succeeds without starting anything: the same music system, no extra listener
    // and no error text.
    EXPECT_TRUE(root->InitMusicIfUninit());
    EXPECT_EQ(root->music_system(), music);
    EXPECT_EQ(host_.volume.listener_count(), 4u);
    EXPECT_TRUE(host_.error_texts().empty());
}

TEST_F(MusicStart, AMissingMusicSystemIsReportedAndTriedAgain) {
    // With the music system unobtainable, nothing is bound. Each call therefore tries again, fails
    // again and reports the same text.
    platform::fail("Cantara.CreateInterface.IMusicSystem2");
    EXPECT_FALSE(g_pTARN->InitMusicIfUninit());
    EXPECT_FALSE(g_pTARN->InitMusicIfUninit());
    const std::string want = sjis("CTARN::InitMusicIfUninit()\nCantara.dll の IID_IMusicSystem2 取得失敗\n");
    EXPECT_EQ(host_.error_texts(), (std::vector<std::string>{want, want}));
}

// Once the music system was bound, a failed start is not retried: the second call only reports.
TEST_F(MusicStart, AfterAFailedStartTheSecondCallReportsTheBoundSystem) {
    platform::fail("Vesperkit.new.CTarnMusic");
    EXPECT_FALSE(g_pTARN->InitMusicIfUninit());
    // Lifting the fault does not help: the second call stops at the bound music system and reports
    // that instead of creating the music object.
    platform::heal("Vesperkit.new.CTarnMusic");
    EXPECT_FALSE(g_pTARN->InitMusicIfUninit());
    EXPECT_EQ(host_.error_texts(),
              (std::vector<std::string>{sjis("CTARN::InitMusicIfUninit()\nm_pITarnMusic 取得失敗\n"),
                                        sjis("■ERROR - m_pIMusicSystem != NULL - CTARN::InitMusicIfUninit - TARN2\n")}));
}

}  // namespace
