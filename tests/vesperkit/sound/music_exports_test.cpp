// The music exports on the reference host: music starts on first use, plays its group's volume,
// loops, seeks and pauses, and answers for its samples; a failed start is reported on every call.
#include <gtest/gtest.h>

#include "sound_assets.h"
#include "host/script_values.h"
#include "support/engine_host.h"

namespace {

using sound_test::kFullSine;
using sound_test::mixed_peak;
using test_support::sjis;

// Members are built in declaration order, so `assets` writes its folder before `engine` is given
// that folder's path; swapping the two members would hand the engine a folder that does not exist
// yet.
class MusicExports : public testing::Test {
protected:
    sound_test::SoundAssets assets;
    test_support::EngineHost engine{host::HostConfig{800, 600, 32, assets.dir.path()}};
};

TEST_F(MusicExports, PlaysLoopsSeeksAndPauses) {
    ASSERT_TRUE(engine.init());
    auto& vk = engine.vk;
    // Channel-independent: number 1 answers because bgm/1.ogg was written by the fixture, and
    // nothing was written for 2.
    EXPECT_EQ(vk.Music_IsExist(1), 1);
    EXPECT_EQ(vk.Music_IsExist(2), 0);
    ASSERT_EQ(vk.Music_Prepare(0, 1), 1);
    // The ogg holds 96000 frames at 48 kHz, which is 2000 ms.
    EXPECT_EQ(vk.Music_GetLength(0), 2000);
    EXPECT_EQ(vk.Music_GetSampleLength(0), 96000);
    // Sample 48000 is the 1000 ms point, so each loop replays the second half.
    ASSERT_EQ(vk.Music_SetLoopStartPos(0, 48000), 1);
    ASSERT_EQ(vk.Music_SetLoopCount(0, 2), 1);
    EXPECT_EQ(vk.Music_GetLoopCount(0), 2);
    ASSERT_EQ(vk.Music_Play(0), 1);
    // At full volume the peak over 4410 frames is the 0.8 sine itself, within 3%.
    EXPECT_NEAR(mixed_peak(4410), kFullSine, kFullSine * 0.03);
    ASSERT_EQ(vk.Music_Seek(0, 1500), 1);
    EXPECT_EQ(vk.Music_GetPos(0), 1500);
    // 1500 ms at 48 kHz is 1500 * 48 = 72000 samples.
    EXPECT_EQ(vk.Music_GetSamplePos(0), 72000);
    // The mixer runs at 44.1 kHz, so this is 600 ms: 500 ms reaches the end at 2000, one loop is
    // spent, and 100 ms more from 1000 ms lands at 1100.
    mixed_peak(44100 / 2 + 4410);  // past the end: back to the loop start, one loop used
    EXPECT_EQ(vk.Music_GetLoopCount(0), 1);
    EXPECT_EQ(vk.Music_GetPos(0), 1100);
    ASSERT_EQ(vk.Music_Pause(0), 1);
    EXPECT_EQ(vk.Music_IsPause(0), 1);
    // While paused the mix is exactly silent, not merely quiet.
    EXPECT_EQ(mixed_peak(441), 0);
    ASSERT_EQ(vk.Music_Restart(0), 1);
    engine.host().volume.set_volume(1, 50);
    EXPECT_NEAR(mixed_peak(4410), kFullSine * 0.5, kFullSine * 0.03) << "the music group";
    engine.host().volume.set_mute(0, true);
    EXPECT_EQ(mixed_peak(4410), 0) << "the master group";
    engine.host().volume.set_mute(0, false);
    // Fades over 1000 ms to volume 0 and stops the music when it ends.
    ASSERT_EQ(vk.Music_Fade(0, 1000, 0, 1), 1);
    EXPECT_EQ(vk.Music_IsFade(0), 1);
    // The fade follows the engine clock, not rendered frames, so no mixing is needed for it to
    // finish.
    engine.clock().advance(1000);
    EXPECT_EQ(vk.Music_IsPlay(0), 0);
    EXPECT_EQ(vk.Music_Unprepare(0), 1);
    EXPECT_TRUE(engine.errors().empty());
}

TEST_F(MusicExports, AnswersWithTheSamplesFormatAndBytes) {
    ASSERT_TRUE(engine.init());
    auto& vk = engine.vk;
    int rate = -1, bits = -1, channels = -1;
    // Channel 0 is not prepared yet, so the call fails before any output is written.
    EXPECT_EQ(vk.Music_GetFormat(0, &rate, &bits, &channels), 0);
    EXPECT_EQ(rate, -1) << "no channel: the variables stay";
    ASSERT_EQ(vk.Music_Prepare(0, 1), 1);
    ASSERT_EQ(vk.Music_GetFormat(0, &rate, &bits, &channels), 1);
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(channels, 2);
    host::ScriptIntArray samples(std::vector<int>(100, 0));
    // A 100-int array is 400 bytes; 16-bit stereo frames are 4 bytes, so 100 frames fit from frame
    // 10.
    EXPECT_EQ(vk.Music_GetSampleData(0, &samples, 10), 100) << "400 bytes of 4-byte frames";
    // 96000 - 95990 leaves 10 frames, fewer than the array could hold.
    EXPECT_EQ(vk.Music_GetSampleData(0, &samples, 95990), 10) << "only what is left";
    EXPECT_EQ(vk.Music_GetSampleData(0, &samples, -1), 0);
    host::ScriptIntArray empty;
    EXPECT_EQ(vk.Music_GetSampleData(0, &empty, 0), 0);
}

TEST_F(MusicExports, ChannelsNeverPreparedAndRefusals) {
    ASSERT_TRUE(engine.init());
    auto& vk = engine.vk;
    // Playing an unprepared channel is reported, while reading its loop count fails silently: four
    // failing calls give three reports.
    EXPECT_EQ(vk.Music_Play(3), 0);
    EXPECT_EQ(vk.Music_GetLoopCount(3), 0);
    EXPECT_EQ(vk.Music_Prepare(3, 9), 0);
    EXPECT_EQ(vk.Music_SetLoopCount(20, 1), 0) << "the music system serves channels 0 to 15";
    EXPECT_EQ(engine.errors(),
              (std::vector<std::string>{sjis("Music_Play(nCh=3)\nPrepareされていません\n"),
                                        sjis("Music_Prepare(nCh=3, nNum=9)\npIMusic->Prepare(nCh=3)失敗\n"),
                                        sjis("m_pIMusicSystem->GetIMusic(nCh=20)失敗\n")}));
}

TEST_F(MusicExports, AMissingMusicSystemIsReportedByEveryExport) {
    ASSERT_TRUE(engine.init());
    // Makes creation of the music-system interface fail; each export then retries the start and
    // reports it again, hence two identical reports.
    platform::fail("Cantara.CreateInterface.IMusicSystem2");
    EXPECT_EQ(engine.vk.Music_IsPlay(0), 0);
    EXPECT_EQ(engine.vk.Music_Prepare(0, 1), 0);
    const std::string want = sjis("CTARN::InitMusicIfUninit()\nCantara.dll の IID_IMusicSystem2 取得失敗\n");
    EXPECT_EQ(engine.errors(), (std::vector<std::string>{want, want}));
}

TEST_F(MusicExports, AChangeBeforeMusicStartsTellsNobodyAfterwardsTheSystemTwice) {
    ASSERT_TRUE(engine.init());
    // Group 7 changes while no music system exists, so there is no listener to tell.
    engine.host().volume.set_volume(7, 40);  // no music system yet: nothing to tell
    ASSERT_EQ(engine.vk.Music_Prepare(0, 1), 1);
    ASSERT_EQ(engine.vk.Music_Play(0), 1);
    // Group 1 is the music group: 25% brings the peak to a quarter of the sine, showing later
    // changes do reach the started system.
    engine.host().volume.set_volume(1, 25);
    EXPECT_NEAR(mixed_peak(4410), kFullSine * 0.25, kFullSine * 0.03);
}

}  // namespace
