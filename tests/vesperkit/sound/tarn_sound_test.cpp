// The sound-effect manager: channel lookup, the effective volume, re-application order, the prepare
// paths and the answers for channels never prepared.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "platform/codepage.h"
#include "platform/debug_output.h"
#include "recording_services.h"
#include "support/temp_dir.h"
#include "vesperkit/sound/sound_volume.h"
#include "vesperkit/sound/tarn_sound.h"

namespace {

using namespace sound_test;

// Same conversion as in the music tests: expected Japanese reports are given in UTF-8 and compared
// in code page 932.
std::string sjis(const std::string& utf8) { return platform::convert(utf8, platform::kCodePageUtf8, 932); }

// Loader rows hold four numbers, and the third and fourth are the group and the rate. Row 1 gives
// group 5, rate 50, and row 2 gives group 6, rate 100. Row 0's group -1 and rate 0 are mapped by
// the manager to the default group 2 and rate 100.
class TarnSound : public testing::Test {
protected:
    void SetUp() override {
        sound.SetVolumeWatchers(&master, &sub_master);
        master.group_ = 0;
        sub_master.group_ = 3;
        loader.rows = {{0, 0, -1, 0}, {0, 0, 5, 50}, {0, 0, 6, 100}};
    }
    // Starts the manager with a table file present, so the loader's rows become the table.
    void start() {
        // Init loads the table only if a file with the archive's name and a .wai extension exists.
        // Its content is never read here, because the loader supplies the rows.
        std::ofstream(dir / "wave.wai") << "rows come from the loader";
        archive = std::make_unique<FakeArchive>(dir / "wave.vlt");
        ASSERT_TRUE(sound.Init(&reporter, &service, archive.get(), &loader));
        log.clear();
    }
    // Members are destroyed in reverse order, so the manager, declared last, releases its
    // references before the watchers, archive, loader, service and reporter go.
    test_support::TempDir dir;
    Log log;
    RecordingReporter reporter;
    RecordingSound service{log};
    FakeLoader loader;
    std::unique_ptr<FakeArchive> archive;
    CSoundVolume master, sub_master;
    CTarnSound sound{2};
};

// Effective volume is the channel volume scaled by group volume / 100, then by the sub-master only
// for groups from 4, then by the master, then by the rate, with truncation at every step. Any mute
// on the way gives 0. For group 5: 100 x 50/100 = 50, x 50/100 = 25, x 80/100 = 20. Products are
// kept wider than 32 bits, so INT_MAX survives, and -150 x 33 / 100 truncates to -49.
TEST_F(TarnSound, EffectiveVolumeScalesByGroupSubMasterMasterAndRate) {
    struct Case {
        const char* name;
        int channel_volume, group, group_volume;
        bool group_mute;
        int master_volume;
        bool master_mute;
        int sub_volume;
        bool sub_mute;
        int rate;
        int want;
    } cases[] = {
        {"every step at 100", 100, 2, 100, false, 100, false, 100, false, 100, 100},
        {"group 5 under the sub-master", 100, 5, 50, false, 80, false, 50, false, 100, 20},
        {"the sub-master leaves groups below 4 alone", 100, 3, 50, false, 80, false, 50, false, 100, 40},
        {"each step truncates", 99, 2, 33, false, 100, false, 100, false, 100, 32},
        {"rate applies last", 80, 2, 100, false, 50, false, 100, false, 50, 20},
        {"muted group", 100, 2, 100, true, 100, false, 100, false, 100, 0},
        {"muted master", 100, 2, 100, false, 100, true, 100, false, 100, 0},
        {"muted sub-master, group 4", 100, 4, 100, false, 100, false, 100, true, 100, 0},
        {"muted sub-master, group 2", 100, 2, 100, false, 100, false, 100, true, 100, 100},
        {"products beyond 32 bits", INT_MAX, 2, 100, false, 100, false, 100, false, 100, INT_MAX},
        {"negative volume truncates toward zero", -150, 2, 33, false, 100, false, 100, false, 100, -49},
    };
    for (const Case& c : cases) {
        // Each case has its own manager with watcher volumes set directly, and no service is
        // needed, since only the calculation is checked.
        CTarnSound manager(2);
        CSoundVolume m, s;
        m.group_ = 0;
        s.group_ = 3;
        m.volume_ = c.master_volume;
        m.mute_ = c.master_mute;
        s.volume_ = c.sub_volume;
        s.mute_ = c.sub_mute;
        manager.SetVolumeWatchers(&m, &s);
        manager.OnChangeVolume(c.group, c.group_volume);
        manager.OnChangeMute(c.group, c.group_mute);
        CTarnSound::SoundChannel channel;
        channel.group = c.group;
        channel.volume = c.channel_volume;
        channel.rate = c.rate;
        EXPECT_EQ(manager.effective_volume(channel), c.want) << c.name;
    }
}

// With no watchers and no recorded state for group 7, every factor counts as 100, so 60 stays 60.
TEST_F(TarnSound, MissingWatchersCountAsFullVolume) {
    CTarnSound manager(2);
    CTarnSound::SoundChannel channel;
    channel.group = 7;
    channel.volume = 60;
    EXPECT_EQ(manager.effective_volume(channel), 60);
}

// Channel 3 is group 2 and channel 1 is group 6. A change to group 2 still re-applies every
// channel, in ascending channel number rather than preparation order. Each channel is first asked
// IsFade, and a fading one is stopped before its volume is set. Channel 1 keeps 50, its last fade
// target.
TEST_F(TarnSound, VolumeChangesReapplyEveryChannelInOrderStoppingFadesFirst) {
    start();
    ASSERT_TRUE(sound.prepare(3, 0));
    ASSERT_TRUE(sound.prepare(1, 2));
    ASSERT_TRUE(sound.fade(1, 0, 50, false));
    service.channels[3].fading = true;
    log.clear();
    sound.OnChangeVolume(2, 40);
    EXPECT_EQ(log, (Log{"IsFade 1", "Fade 1 0 50 0", "IsFade 3", "StopFade 3", "Fade 3 0 40 0"}));
}

// Stopping a running fade that had the stop flag set replaces it with an instant fade that still
// carries the flag, so the channel still stops. Later, with no fade running, group 6 at 50 sets
// channel 1 to 80 x 50 / 100 = 40.
TEST_F(TarnSound, AVolumeChangeDuringAStoppingFadeStillStopsTheChannel) {
    start();
    ASSERT_TRUE(sound.prepare(1, 2));
    ASSERT_TRUE(sound.fade(1, 2000, 0, true));
    EXPECT_EQ(log.back(), "Fade 1 2000 0 1");
    service.channels[1].fading = true;
    log.clear();
    sound.OnChangeMute(0, false);
    EXPECT_EQ(log, (Log{"IsFade 1", "StopFade 1", "Fade 1 0 0 1"}));
    // Once the fade has run out, a change only sets the volume.
    service.channels[1].fading = false;
    ASSERT_TRUE(sound.fade(1, 0, 80, false));
    log.clear();
    sound.OnChangeVolume(6, 50);
    EXPECT_EQ(log, (Log{"IsFade 1", "Fade 1 0 40 0"}));
}

// Channel 1 plays number 1 at rate 50, so 100 x 50 / 100 = 50. Channel 2 plays at rate 100. Group
// 9 matches neither channel, but both are re-applied.
TEST_F(TarnSound, TheTableRateBelongsToTheChannelItWasPreparedOn) {
    start();
    ASSERT_TRUE(sound.prepare(1, 1));  // group 5, rate 50
    ASSERT_TRUE(sound.prepare(2, 2));  // group 6, rate 100
    log.clear();
    sound.OnChangeVolume(9, 100);
    EXPECT_EQ(log, (Log{"IsFade 1", "Fade 1 0 50 0", "IsFade 2", "Fade 2 0 100 0"}));
    EXPECT_EQ(sound.group_of_channel(1), 5);
    EXPECT_EQ(sound.group_of_channel(2), 6);
}

// Number 0's table row has group -1 and rate 0, and number 99 lies past the table; both map to
// group 2, rate 100. Re-preparing channel 4 replaces its group and rate each time.
TEST_F(TarnSound, PrepareTakesGroupAndRateFromTheTable) {
    start();
    struct Case {
        int number, group, rate;
    } cases[] = {{0, 2, 100}, {1, 5, 50}, {2, 6, 100}, {99, 2, 100}};
    for (const Case& c : cases) {
        ASSERT_TRUE(sound.prepare(4, c.number));
        EXPECT_EQ(sound.find(4)->group, c.group) << c.number;
        EXPECT_EQ(sound.find(4)->rate, c.rate) << c.number;
        EXPECT_EQ(sound.group_of_data(c.number), c.group) << c.number;
    }
    EXPECT_TRUE(reporter.texts.empty());
}

// A refused lookup reports and leaves no channel 9. A refused Prepare reports but keeps channel 1,
// whose group 2 is also what number 4 maps to, being past the table.
TEST_F(TarnSound, PrepareFailuresAreReported) {
    start();
    service.channels.refused.insert(9);
    EXPECT_FALSE(sound.prepare(9, 1));
    service.channels[1].refuse.insert("Prepare");
    EXPECT_FALSE(sound.prepare(1, 4));
    EXPECT_EQ(reporter.texts, (std::vector<std::string>{sjis("GetIMusic(nCh=9, bCreate=1)\nSound_? チャンネル取得失敗\n"),
                                                        sjis("Sound_Prepare(nCh=1, nNum=4)\npIMusic->Preapare(nNum=4) 失敗\n")}));
    EXPECT_EQ(sound.find(9), nullptr);
    ASSERT_NE(sound.find(1), nullptr) << "a failed prepare keeps the channel";
    EXPECT_EQ(sound.group_of_channel(1), 2);
}

// Unlike the music manager's play, these answers for a channel never prepared make no call and
// give no report.
TEST_F(TarnSound, ChannelsNeverPreparedAnswerZeroQuietly) {
    start();
    EXPECT_FALSE(sound.play(5));
    EXPECT_FALSE(sound.stop(5));
    EXPECT_FALSE(sound.is_play(5));
    EXPECT_FALSE(sound.fade(5, 100, 50, false));
    EXPECT_FALSE(sound.is_fade(5));
    EXPECT_FALSE(sound.stop_fade(5));
    EXPECT_FALSE(sound.unprepare(5));
    EXPECT_EQ(sound.time_length(5), 0);
    EXPECT_EQ(sound.group_of_channel(5), 0);
    EXPECT_TRUE(log.empty()) << "no channel is made by asking";
    EXPECT_TRUE(reporter.texts.empty());
}

// play first sets the effective volume as a zero-length fade, 100 x 80/100 x 50/100 = 40, then
// plays. A refused Play is reported.
TEST_F(TarnSound, PlaySetsTheVolumeThenPlaysAndReportsARefusal) {
    start();
    ASSERT_TRUE(sound.prepare(1, 1));
    sound.OnChangeVolume(5, 80);
    log.clear();
    EXPECT_TRUE(sound.play(1));
    EXPECT_EQ(log, (Log{"Fade 1 0 40 0", "Play 1"}));
    service.channels[1].refuse.insert("Play");
    EXPECT_FALSE(sound.play(1));
    EXPECT_EQ(reporter.texts, (std::vector<std::string>{sjis("Sound_Play(nCh=1)\npIMusic->Play() 失敗\n")}));
}

// Missing facets give no report. play skips setting the volume, since there is no fade facet, and
// plays anyway.
TEST_F(TarnSound, MissingFacetsFailWithoutAMessage) {
    start();
    ASSERT_TRUE(sound.prepare(1, 0));
    service.channels[1].missing = {IID_IMusicFade, IID_IMusicTime, IID_IMusicMemory};
    log.clear();
    EXPECT_FALSE(sound.fade(1, 0, 10, false));
    EXPECT_FALSE(sound.is_fade(1));
    EXPECT_EQ(sound.time_length(1), 0);
    EXPECT_TRUE(sound.play(1)) << "play goes on without the fade facet";
    EXPECT_EQ(log, (Log{"Play 1"}));
    const char bytes[] = "RIFF";
    EXPECT_FALSE(sound.prepare_from_memory(1, bytes, 4));
    EXPECT_TRUE(reporter.texts.empty());
}

// A null buffer or a size of 0 or less fails before any call. A successful load resets the channel
// to group 2 and rate 100, so the volume set is 100, not channel 1's earlier 50.
TEST_F(TarnSound, PrepareFromMemoryChecksItsArgumentsAndUsesTheDefaultGroup) {
    start();
    const char bytes[] = "RIFFdata";
    EXPECT_FALSE(sound.prepare_from_memory(1, nullptr, 8));
    EXPECT_FALSE(sound.prepare_from_memory(1, bytes, 0));
    EXPECT_FALSE(sound.prepare_from_memory(1, bytes, -1));
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(sound.prepare(1, 1));  // group 5, rate 50
    log.clear();
    EXPECT_TRUE(sound.prepare_from_memory(1, bytes, 8));
    EXPECT_EQ(log, (Log{"PrepareFromMemory 1 8", "Fade 1 0 100 0"}));
    EXPECT_EQ(sound.group_of_channel(1), 2);
    EXPECT_EQ(service.channels[1].memory, "RIFFdata");
}

// A missing file, an empty file, a folder or a null path fails without any call to the service.
// Otherwise the whole content is passed on as from memory.
TEST_F(TarnSound, PrepareFromFileReadsTheWholeFile) {
    start();
    // Writing nothing to a temporary stream leaves an empty file.
    std::ofstream(dir / "empty.wav").flush();
    std::ofstream(dir / "beep.wav") << "RIFF-beep";
    EXPECT_FALSE(sound.prepare_from_file(1, (dir / "missing.wav").c_str()));
    EXPECT_FALSE(sound.prepare_from_file(1, (dir / "empty.wav").c_str()));
    EXPECT_FALSE(sound.prepare_from_file(1, dir.path().c_str())) << "a folder";
    EXPECT_FALSE(sound.prepare_from_file(1, nullptr));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(sound.prepare_from_file(1, (dir / "beep.wav").c_str()));
    EXPECT_EQ(service.channels[1].memory, "RIFF-beep");
}

// unused_channel and exists answer from the service, and time_length answers from the channel. A
// manager never started has no archive, so exists answers false.
TEST_F(TarnSound, PassThroughQueries) {
    start();
    EXPECT_EQ(sound.unused_channel(), 17);
    EXPECT_TRUE(sound.exists(4));
    EXPECT_FALSE(sound.exists(5));
    ASSERT_TRUE(sound.prepare(1, 0));
    EXPECT_EQ(sound.time_length(1), 5678);
    CTarnSound without_archive(2);
    EXPECT_FALSE(without_archive.exists(4));
}

TEST_F(TarnSound, TheTableIsNamedAfterTheArchiveAndMayBeMissing) {
    struct Case {
        const char* archive;
        const char* want;
    } cases[] = {
        {"game/wave.vlt", "game/wave.wai"},
        {"wave.pack.vlt", "wave.pack.wai"},
        {"wave", "wave.wai"},
        {"data.d/wave", "data.d/wave.wai"},
        {"data.d\\wave", "data.d\\wave.wai"},
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CTarnSound::wai_name(c.archive), c.want) << (c.archive ? c.archive : "null");

    // A missing table file still lets Init succeed, loads nothing and writes a debug line naming
    // the .wai path. An empty archive name also loads nothing.
    platform::clear_debug_lines();
    FakeArchive missing(dir / "none.vlt");
    CTarnSound manager(2);
    EXPECT_TRUE(manager.Init(&reporter, &service, &missing, &loader));
    EXPECT_TRUE(loader.loaded.empty());
    EXPECT_EQ(platform::debug_lines(),
              (std::vector<std::string>{sjis("[TARN]CTarnSound::Init() : ﾌｧｲﾙ[" + (dir / "none.wai") + "]存在しない\n")}));
    FakeArchive nameless("");
    CTarnSound quiet(2);
    EXPECT_TRUE(quiet.Init(&reporter, &service, &nameless, &loader));
    EXPECT_TRUE(loader.loaded.empty());
}

// Counts start at 1. Init takes two references on the reporter, one for the manager and one for
// its table, and one each on the service and the archive. Destroying the manager gives all of them
// back.
TEST_F(TarnSound, ReferencesAreTakenAndGivenBack) {
    FakeArchive wave("");
    auto manager = std::make_unique<CTarnSound>(2);
    ASSERT_TRUE(manager->Init(&reporter, &service, &wave, &loader));
    EXPECT_EQ(reporter.count, 3) << "the manager and its table";
    EXPECT_EQ(service.count, 2);
    EXPECT_EQ(wave.count, 2);
    manager.reset();
    EXPECT_EQ(reporter.count, 1);
    EXPECT_EQ(service.count, 1);
    EXPECT_EQ(wave.count, 1);
}

}  // namespace
