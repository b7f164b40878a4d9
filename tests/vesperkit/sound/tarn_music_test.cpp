// The music manager: one call per operation on the channel or a facet, the channel table, the
// reports, and the sample-data requests it refuses before the music system sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/codepage.h"
#include "platform/debug_output.h"
#include "recording_services.h"
#include "host/script_values.h"
#include "vesperkit/sound/tarn_music.h"

namespace {

using namespace sound_test;

// The manager's Japanese reports are compared in code page 932, so each expected text is written
// here in UTF-8 and converted; texts that are ASCII only, like the fade report below, are compared
// without conversion.
std::string sjis(const std::string& utf8) { return platform::convert(utf8, platform::kCodePageUtf8, 932); }

// Members are built in declaration order, so the log and the recording system must be declared
// before the manager that is given the system. The manager gets no archive and no loader, so only
// the music system and the reporter take part.
class TarnMusic : public testing::Test {
protected:
    Log log;
    RecordingReporter reporter;
    RecordingMusicSystem service{log};
    CTarnMusic music{nullptr, nullptr, &service, &reporter};
};

// Clearing the log after prepare leaves only the operations' own calls, one each and in call
// order. The numbers compared are passed through unchanged from the recording channel, which is
// why loop_count answers 3 right after set_loop_count(2, 4).
TEST_F(TarnMusic, OperationsReachTheirFacet) {
    ASSERT_TRUE(music.prepare(2, 30));
    log.clear();
    EXPECT_TRUE(music.play(2));
    EXPECT_TRUE(music.fade(2, 500, 40, true));
    EXPECT_TRUE(music.stop_fade(2));
    EXPECT_TRUE(music.pause(2));
    EXPECT_TRUE(music.restart(2));
    EXPECT_EQ(music.position(2), 1234);
    EXPECT_EQ(music.length(2), 5678);
    EXPECT_EQ(music.sample_position(2), 11);
    EXPECT_EQ(music.sample_length(2), 22);
    EXPECT_TRUE(music.seek(2, 900));
    EXPECT_TRUE(music.set_loop_count(2, 4));
    EXPECT_EQ(music.loop_count(2), 3);
    EXPECT_TRUE(music.set_loop_start(2, 100));
    EXPECT_TRUE(music.set_loop_end(2, 200));
    EXPECT_TRUE(music.stop(2));
    EXPECT_TRUE(music.unprepare(2));
    EXPECT_EQ(log, (Log{"Play 2", "Fade 2 500 40 1", "StopFade 2", "Pause 2", "Restart 2", "GetPos 2", "GetLength 2",
                        "GetSamplePos 2", "GetSampleLength 2", "Seek 2 900", "SetCount 2 4", "GetCount 2",
                        "SetStartPos 2 100", "SetEndPos 2 200", "Stop 2", "Unprepare 2"}));
    // Channel 7 was never prepared, so exists answers from the music system and not from the
    // manager's channel table.
    EXPECT_TRUE(music.exists(7));
    EXPECT_FALSE(music.exists(8));
    EXPECT_TRUE(reporter.texts.empty());
}

// play, loop_count and is_play on a channel never prepared log no call and make no channel. Each
// loop setter first fetches the channel with GetIMusic and only then calls its facet.
TEST_F(TarnMusic, OnlyPrepareAndTheLoopSettersMakeAChannel) {
    EXPECT_FALSE(music.play(1));
    EXPECT_EQ(music.loop_count(1), 0);
    EXPECT_FALSE(music.is_play(1));
    EXPECT_FALSE(music.has_channel(1));
    EXPECT_TRUE(music.set_loop_count(1, 2));
    EXPECT_TRUE(music.set_loop_start(3, 2));
    EXPECT_TRUE(music.set_loop_end(4, 2));
    EXPECT_TRUE(music.has_channel(1) && music.has_channel(3) && music.has_channel(4));
    EXPECT_EQ(log, (Log{"GetIMusic 1", "SetCount 1 2", "GetIMusic 3", "SetStartPos 3 2", "GetIMusic 4", "SetEndPos 4 2"}));
    // Only play reports the missing prepare; loop_count and is_play answer 0 without a report.
    EXPECT_EQ(reporter.texts, std::vector<std::string>{sjis("Music_Play(nCh=1)\nPrepareされていません\n")});
}

// Putting 9 in refused makes the system decline to hand out channel 9, so that prepare fails at
// the lookup. The names added to refuse make channel 1's matching calls fail. Each failure gives
// exactly one report, in call order, and channel 1 stays in the table afterwards.
TEST_F(TarnMusic, RefusalsAreReportedAndChannelsStay) {
    service.channels.refused.insert(9);
    EXPECT_FALSE(music.prepare(9, 1));
    for (const char* op : {"Prepare", "Play", "Fade", "SetCount", "SetStartPos", "SetEndPos"})
        service.channels[1].refuse.insert(op);
    EXPECT_FALSE(music.prepare(1, 5));
    EXPECT_FALSE(music.play(1));
    EXPECT_FALSE(music.fade(1, 100, 20, true));
    EXPECT_FALSE(music.set_loop_count(1, 3));
    EXPECT_FALSE(music.set_loop_start(1, -4));
    EXPECT_FALSE(music.set_loop_end(1, 8));
    EXPECT_TRUE(music.has_channel(1));
    // The failed lookup reports only the GetIMusic line, with no Music_Prepare line. The fade
    // report has no second line. The loop start is printed signed, so -4 appears as -4.
    EXPECT_EQ(reporter.texts, (std::vector<std::string>{
                                  sjis("m_pIMusicSystem->GetIMusic(nCh=9)失敗\n"),
                                  sjis("Music_Prepare(nCh=1, nNum=5)\npIMusic->Prepare(nCh=1)失敗\n"),
                                  sjis("Music_Play(nCh=1)\n再生エラー\n"),
                                  "Music_Fade(nCh=1, nTime=100, nVolume=20, bStop=1)\n",
                                  sjis("Music_SetLoopCount(nCh=1, nCount=3)\npIMusicLoop->SetCount(nCount=3)失敗\n"),
                                  sjis("Music_SetLoopStartPos(nCh=1, dwPos=-4)\npIMusicLoopPos->SetStartPos(dwPos=-4)失敗\n"),
                                  sjis("Music_SetLoopEndPos(nCh=1, dwPos=8)\npIMusicLoopPos->SetEndPos(dwPos=8)失敗\n"),
                              }));
}

// Removing facet interface ids makes fade, set_loop_count, seek and format fail with no report,
// unlike the refusals above.
TEST_F(TarnMusic, MissingFacetsFailQuietly) {
    ASSERT_TRUE(music.prepare(1, 1));
    service.channels[1].missing = {IID_IMusicFade, IID_IMusicLoop, IID_IMusicWave, IID_IMusicSeek};
    EXPECT_FALSE(music.fade(1, 1, 1, false));
    EXPECT_FALSE(music.set_loop_count(1, 1));
    EXPECT_FALSE(music.seek(1, 1));
    // Three distinct values, so a write to any one of the outputs is caught.
    int a = -1, b = -2, c = -3;
    EXPECT_FALSE(music.format(1, &a, &b, &c));
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, -3);
    EXPECT_TRUE(reporter.texts.empty());
}

// format writes the channel's rate, bits and channel count through the three pointers. A refused
// GetFormat must leave all three unchanged.
TEST_F(TarnMusic, FormatWritesRateBitsAndChannels) {
    ASSERT_TRUE(music.prepare(1, 1));
    int rate = 0, bits = 0, channels = 0;
    EXPECT_TRUE(music.format(1, &rate, &bits, &channels));
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(channels, 2);
    service.channels[1].refuse.insert("GetFormat");
    rate = bits = channels = 9;
    EXPECT_FALSE(music.format(1, &rate, &bits, &channels));
    EXPECT_EQ(rate + bits + channels, 27) << "a refused format leaves the caller's values";
}

// The logged request is "GetSampleData channel offset bytes". The offset is start times the frame
// size, and the bytes asked for are the element count times 4. The result is the bytes received
// divided by the frame size. For the first case, the frame is 4, so the offset is 3 x 4 = 12 and
// the request is 8 x 4 = 32 bytes; 32 / 4 gives 8. For the second case, only 10 bytes come back,
// and 10 / 4 gives 2.
TEST_F(TarnMusic, SampleDataCountsFramesAndRefusesImpossibleRequests) {
    ASSERT_TRUE(music.prepare(1, 1));
    RecordingChannel& channel = service.channels[1];
    // elements is the array length, start the first frame index, channels/bits/align the format
    // the channel reports, sample_bytes the bytes the channel can give, and want the expected
    // return.
    struct Case {
        const char* name;
        int elements, start;
        uint16_t channels, bits, align;
        int sample_bytes;
        int want;
        const char* call;  // the request the music system sees, or null
    } cases[] = {
        {"16-bit stereo", 8, 3, 2, 16, 4, 64, 8, "GetSampleData 1 12 32"},
        {"fewer bytes than asked", 8, 0, 2, 16, 4, 10, 2, "GetSampleData 1 0 32"},
        {"alignment 0: 2 channels of 8 bits", 4, 5, 2, 8, 0, 64, 8, "GetSampleData 1 10 16"},
        {"alignment 0, nothing known: 2 x 16 bits", 4, 1, 0, 0, 0, 64, 4, "GetSampleData 1 4 16"},
        {"frames of no bytes", 4, 1, 1, 4, 0, 64, 0, nullptr},
        {"negative start", 4, -1, 2, 16, 4, 64, 0, nullptr},
        {"offset beyond 32 bits", 4, INT_MAX / 2, 2, 16, 4, 64, 0, nullptr},
        {"empty array", 0, 0, 2, 16, 4, 64, 0, nullptr},
    };
    // With alignment 0, the frame size is channels x bits / 8. With both unknown, it is 2 x 16 / 8
    // = 4. One channel of 4 bits gives 0 bytes, which is refused. A negative start, an offset past
    // 32 bits (INT_MAX / 2 x 4) and an empty array are also refused before any request.
    for (const Case& c : cases) {
        channel.format_channels = c.channels;
        channel.format_bits = c.bits;
        channel.format_align = c.align;
        channel.sample_bytes = c.sample_bytes;
        host::ScriptIntArray array(std::vector<int>(static_cast<size_t>(c.elements), 0));
        log.clear();
        EXPECT_EQ(music.sample_data(1, &array, c.start), c.want) << c.name;
        // rfind at position 0 is a prefix test, counting only sample requests.
        const auto requests = std::count_if(log.begin(), log.end(),
                                            [](const std::string& l) { return l.rfind("GetSampleData", 0) == 0; });
        if (c.call) {
            EXPECT_EQ(requests, 1) << c.name;
            EXPECT_NE(std::find(log.begin(), log.end(), c.call), log.end()) << c.name;
        } else {
            EXPECT_EQ(requests, 0) << c.name;
        }
    }
    // Channel 2 was never prepared; with no channel and no array, the answer is 0.
    EXPECT_EQ(music.sample_data(2, nullptr, 0), 0);
}

// Volume and mute changes are only forwarded as OnVolumesChanged and OnMutesChanged, without group
// or value; a change of the third flag is not forwarded.
TEST_F(TarnMusic, VolumeNotificationsOnlyTellTheMusicSystem) {
    music.OnChangeVolume(4, 10);
    music.OnChangeMute(1, true);
    music.OnChangeThird(1, true);
    EXPECT_EQ(log, (Log{"OnVolumesChanged", "OnMutesChanged"}));
}

// The counts start at 1. The system and the reporter rise by one while the manager lives, but the
// archive and the loader do not, so the manager holds these two without taking a reference.
TEST(TarnMusicConstruction, TakesReferencesOnlyOnTheSystemAndTheReporter) {
    Log log;
    RecordingReporter reporter;
    RecordingMusicSystem system(log);
    FakeArchive bgm("bgm.vlt");
    Counted<IXXILoader> loader;  // the first table loader has no operations of its own
    {
        CTarnMusic music(&bgm, &loader, &system, &reporter);
        EXPECT_EQ(music.bgm_archive(), &bgm);
        EXPECT_EQ(music.table_loader(), &loader);
        EXPECT_EQ(loader.count, 1);
        EXPECT_EQ(system.count, 2);
        EXPECT_EQ(reporter.count, 2);
        EXPECT_EQ(bgm.count, 1);
    }
    // Destruction gives back the two references taken by the constructor.
    EXPECT_EQ(system.count, 1);
    EXPECT_EQ(reporter.count, 1);
    EXPECT_TRUE(log.empty()) << "nothing is asked of the system until a script does";
}

// Without a music system, the constructor reports the missing system, and every operation fails.
// prepare writes an error line naming GetMusic to the debug output, and exists writes one naming
// IsExit.
TEST(TarnMusicWithoutSystem, EveryOperationFails) {
    // Debug lines are kept across tests, so they are cleared before they are compared.
    platform::clear_debug_lines();
    RecordingReporter reporter;
    {
        CTarnMusic music(nullptr, nullptr, nullptr, &reporter);
        EXPECT_EQ(reporter.texts, std::vector<std::string>{"m_pIMusicSystem == NULL\n"});
        EXPECT_FALSE(music.prepare(1, 1));
        EXPECT_FALSE(music.exists(1));
        EXPECT_EQ(platform::debug_lines(),
                  (std::vector<std::string>{sjis("■ERROR - m_pIMusicSystem == NULL - CTarnMusic::GetMusic - TARN2\n"),
                                            sjis("■m_pIMusicSystem == NULL - CTarnMusic::IsExit - TARN2\n")}));
        EXPECT_EQ(reporter.count, 2);
    }
    EXPECT_EQ(reporter.count, 1);
    platform::clear_debug_lines();
    // With no reporter either, the constructor's message goes to the debug output instead.
    CTarnMusic silent(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(platform::debug_lines(), std::vector<std::string>{"m_pIMusicSystem == NULL\n"});
}

}  // namespace
