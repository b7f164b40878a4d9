// The sound-effect exports on the reference host: the table's groups and rates, volume groups and
// mutes heard in the mix, the prepare paths and their refusals, and teardown while the balancer
// still holds the engine's listeners.
#include <gtest/gtest.h>

#include "sound_assets.h"
#include "host/script_values.h"
#include "support/engine_host.h"

namespace {

using sound_test::kFullSine;
using sound_test::mixed_peak;
using test_support::sjis;

// As in the music fixture, `assets` must come first so its folder exists before the engine is
// given its path.
class SoundExports : public testing::Test {
protected:
    sound_test::SoundAssets assets;
    test_support::EngineHost engine{host::HostConfig{800, 600, 32, assets.dir.path()}};
};

TEST_F(SoundExports, PlaysAtTheTablesRateAndGroupVolumes) {
    ASSERT_TRUE(engine.init());
    auto& vk = engine.vk;
    // The table puts data 1 in group 5; data 0 has no group and data 9 has no row, and both fall
    // back to group 2.
    EXPECT_EQ(vk.Sound_GetGroupNumFromDataNum(1), 5);
    EXPECT_EQ(vk.Sound_GetGroupNumFromDataNum(0), 2);
    EXPECT_EQ(vk.Sound_GetGroupNumFromDataNum(9), 2);
    ASSERT_EQ(vk.Sound_Prepare(0, 1), 1);
    EXPECT_EQ(vk.Sound_GetGroupNum(0), 5);
    // 88200 frames at 44.1 kHz are 2000 ms.
    EXPECT_EQ(vk.Sound_GetTimeLength(0), 2000);
    ASSERT_EQ(vk.Sound_Play(0), 1);
    EXPECT_EQ(vk.Sound_IsPlay(0), 1);
    // The table's rate of 50 alone halves the sine's peak.
    EXPECT_NEAR(mixed_peak(4410), kFullSine * 0.5, kFullSine * 0.01) << "rate 50";
    engine.host().volume.set_volume(5, 50);
    EXPECT_NEAR(mixed_peak(4410), kFullSine * 0.25, kFullSine * 0.01);
    // Group 3 scales groups from 4 upward, so its 50% stacks on the two halvings already applied:
    // 0.5 * 0.5 * 0.5 = 0.125.
    engine.host().volume.set_volume(3, 50);  // sub-master of groups from 4
    EXPECT_NEAR(mixed_peak(4410), kFullSine * 0.125, kFullSine * 0.01);
    engine.host().volume.set_mute(0, true);
    EXPECT_EQ(mixed_peak(4410), 0) << "the muted master silences every channel";
    engine.host().volume.set_mute(0, false);
    EXPECT_NEAR(mixed_peak(4410), kFullSine * 0.125, kFullSine * 0.01) << "and unmuting restores it at once";
    // A group mute silences the mix but leaves the channel playing.
    engine.host().volume.set_mute(5, true);
    EXPECT_EQ(mixed_peak(4410), 0);
    EXPECT_EQ(vk.Sound_IsPlay(0), 1) << "muted, still playing";
    EXPECT_EQ(vk.Sound_Stop(0), 1);
    EXPECT_EQ(vk.Sound_IsPlay(0), 0);
    EXPECT_TRUE(engine.errors().empty());
}

TEST_F(SoundExports, FadesOnTheHostClockAndStopsWhenAVolumeChangeCutsTheFade) {
    ASSERT_TRUE(engine.init());
    auto& vk = engine.vk;
    // Data 0 has no group, so it plays in group 2 at rate 100.
    ASSERT_EQ(vk.Sound_Prepare(1, 0), 1);  // group 2, rate 100
    ASSERT_EQ(vk.Sound_Play(1), 1);
    ASSERT_EQ(vk.Sound_Fade(1, 1000, 0, 1), 1);
    engine.clock().advance(500);
    EXPECT_EQ(vk.Sound_IsFade(1), 1);
    // Halfway through a 1000 ms fade to 0, the peak is half the sine.
    EXPECT_NEAR(mixed_peak(441), kFullSine * 0.5, kFullSine * 0.01);
    // The volume change ends the fade at its target, 0, and carries out its stop.
    engine.host().volume.set_volume(2, 80);
    EXPECT_EQ(vk.Sound_IsPlay(1), 0) << "the fade was to stop the sound; the volume change keeps that";
    EXPECT_EQ(vk.Sound_IsFade(1), 0);
    ASSERT_EQ(vk.Sound_Play(1), 1);
    EXPECT_EQ(mixed_peak(441), 0) << "the channel's volume is now 0";
    // A zero-time fade sets volume 100 at once; group 2 is now at 80, so the peak is 0.8 of the
    // sine.
    ASSERT_EQ(vk.Sound_Fade(1, 0, 100, 0), 1);
    EXPECT_NEAR(mixed_peak(441), kFullSine * 0.8, kFullSine * 0.01);
    ASSERT_EQ(vk.Sound_Fade(1, 400, 50, 0), 1);
    EXPECT_EQ(vk.Sound_StopFade(1), 1);
    EXPECT_EQ(vk.Sound_IsFade(1), 0);
}

TEST_F(SoundExports, PreparesFromFilesAndMemory) {
    ASSERT_TRUE(engine.init());
    auto& vk = engine.vk;
    host::ScriptString flac(assets.dir / "wave/2.flac");
    // A sound from a file has no table row, so it lands in default group 2.
    ASSERT_EQ(vk.Sound_PrepareFromFile(2, &flac), 1);
    EXPECT_EQ(vk.Sound_GetGroupNum(2), 2);
    ASSERT_EQ(vk.Sound_Play(2), 1);
    EXPECT_NEAR(mixed_peak(4410), kFullSine, kFullSine * 0.02) << "22.05 kHz brought to the mixer's rate";
    sound_test::write_bytes(assets.dir / "empty.wav", {});
    sound_test::write_bytes(assets.dir / "text.wav", {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'});
    // An empty file, bytes that are not a sound, and a missing file must all be refused.
    for (const char* name : {"empty.wav", "text.wav", "missing.wav"}) {
        host::ScriptString path(assets.dir / name);
        EXPECT_EQ(vk.Sound_PrepareFromFile(2, &path), 0) << name;
    }
    EXPECT_EQ(vk.Sound_PrepareFromFile(2, nullptr), 0);
    EXPECT_EQ(vk.Sound_IsPlay(2), 1) << "refusals leave the playing sound alone";

    // 800 samples at 8 kHz mono are 100 ms of a 300 Hz tone.
    const auto wav = host::encode_sound(host::SoundFileFormat::kWav16, 8000, 1, host::sine_wave(300, 0.5, 8000, 1, 800));
    EXPECT_EQ(vk.Sound_PrepareFromMemory(3, wav.data(), static_cast<int>(wav.size())), 1);
    EXPECT_EQ(vk.Sound_PrepareFromMemory(3, nullptr, 10), 0);
    EXPECT_EQ(vk.Sound_PrepareFromMemory(3, wav.data(), 0), 0);
    EXPECT_EQ(vk.Sound_PrepareFromMemory(3, wav.data(), 40), 0) << "a header cut short";
    EXPECT_EQ(vk.Sound_IsExist(1), 1);
    EXPECT_EQ(vk.Sound_IsExist(7), 0);
    // Channels 2 and 3 are in use and 0 is free; asking twice would still answer 0.
    EXPECT_EQ(vk.Sound_GetUnuseChannel(), 0) << "asking does not take a channel";
    EXPECT_TRUE(engine.errors().empty());
}

TEST_F(SoundExports, FailuresAreReported) {
    ASSERT_TRUE(engine.init());
    auto& vk = engine.vk;
    // Channel 64 is one past the last sound channel.
    EXPECT_EQ(vk.Sound_Prepare(64, 1), 0) << "the sound system serves channels 0 to 63";
    EXPECT_EQ(vk.Sound_Prepare(0, 9), 0) << "no such data";
    // Makes each later Play fail while Prepare still succeeds.
    platform::fail("IMusic.Play");
    ASSERT_EQ(vk.Sound_Prepare(1, 1), 1);
    EXPECT_EQ(vk.Sound_Play(1), 0);
    EXPECT_EQ(vk.Sound_Play(5), 0) << "never prepared: no report";
    EXPECT_EQ(engine.errors(),
              (std::vector<std::string>{sjis("GetIMusic(nCh=64, bCreate=1)\nSound_? チャンネル取得失敗\n"),
                                        sjis("Sound_Prepare(nCh=0, nNum=9)\npIMusic->Preapare(nNum=9) 失敗\n"),
                                        sjis("Sound_Play(nCh=1)\npIMusic->Play() 失敗\n")}));
}

TEST_F(SoundExports, AMasterMutedBeforeTheStartSilencesEverySound) {
    // The mute is set before init, so the engine must read the balancer's current state when it
    // starts.
    engine.host().volume.set_mute(0, true);
    ASSERT_TRUE(engine.init());
    ASSERT_EQ(engine.vk.Sound_Prepare(0, 0), 1);
    ASSERT_EQ(engine.vk.Sound_Play(0), 1);
    EXPECT_EQ(mixed_peak(4410), 0);
    engine.host().volume.set_mute(0, false);
    EXPECT_NEAR(mixed_peak(4410), kFullSine, kFullSine * 0.01);
}

TEST_F(SoundExports, ABrokenTableIsReportedAndEverySoundUsesTheDefaults) {
    // A table with 5 columns per row is rejected as a whole, so even data 0's row is not used.
    sound_test::write_bytes(assets.dir / "wave/wave.wai", host::write_wai({1, 5, {0, 0, 5, 50, 0}}));
    ASSERT_TRUE(engine.init());
    ASSERT_EQ(engine.errors().size(), 1u);
    // Matched as a substring, so the text before it in the report is not pinned.
    EXPECT_EQ(engine.errors()[0].find(sjis("のNumofDWORD値が3または4以外\nNumofDWORD=5\n")) != std::string::npos, true)
        << platform::to_utf8(engine.errors()[0]);
    EXPECT_EQ(engine.vk.Sound_GetGroupNumFromDataNum(0), 2);
    ASSERT_EQ(engine.vk.Sound_Prepare(0, 0), 1);
    EXPECT_EQ(engine.vk.Sound_GetGroupNum(0), 2);
}

TEST_F(SoundExports, NoListenerIsReachedAfterTeardown) {
    ASSERT_TRUE(engine.init());
    ASSERT_EQ(engine.vk.Sound_Prepare(0, 1), 1);
    ASSERT_EQ(engine.vk.Music_Prepare(0, 1), 1);
    // Preparing both a sound and a music channel leaves the engine with four listeners on the
    // balancer.
    EXPECT_EQ(engine.host().volume.listener_count(), 4u);
    // Tears down the engine while the balancer still keeps the four listeners; the loop below
    // passes only if none of them reaches freed engine state.
    engine.host().release_root();
    // The balancer outlives the engine and still notifies every listener it was given.
    for (int group = 0; group < 8; ++group) {
        engine.host().volume.set_volume(group, 10);
        engine.host().volume.set_mute(group, true);
        engine.host().volume.set_third(group, true);
    }
}

}  // namespace
