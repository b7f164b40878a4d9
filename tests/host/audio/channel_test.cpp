// Channels that play: loop points and counts, seeking, pausing, fades on the platform clock, the
// sample facets, and the level of what reaches the mix.
#include <gtest/gtest.h>

#include <map>

#include "audio_measure.h"
#include "host/audio_channel.h"
#include "host/sound_file_writer.h"
#include "platform/clock.h"
#include "platform/faults.h"
#include "vesperkit/sound/wave_format.h"

namespace {

using audio_test::peak;
using audio_test::render;
using audio_test::rms;

// A 44.1 kHz mono ramp: frame i holds i * 16, so every rendered sample names the frame it came from.
std::vector<uint8_t> ramp_wav(size_t frames) {
    std::vector<int16_t> pcm(frames);
    // 999 * 16 = 15984 is the largest sample, inside the int16_t range.
    for (size_t i = 0; i < frames; ++i) pcm[i] = static_cast<int16_t>(i * 16);
    return host::encode_sound(host::SoundFileFormat::kWav16, 44100, 1, pcm);
}

std::vector<int> left_frames(const std::vector<int16_t>& stereo) {
    std::vector<int> left;
    // Dividing by 16 recovers the frame number only while the mix passes the mono sample to the
    // left side unscaled.
    for (size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i] / 16);
    return left;
}

class Channel : public testing::Test {
protected:
    // Fades read this stepped clock, which moves only when a test advances it.
    void SetUp() override { platform::set_clock(&clock); }
    void TearDown() override {
        platform::set_clock(nullptr);
        // Clears faults injected with platform::fail so they do not reach the next test.
        platform::heal_all();
    }
    bool prepare(const std::vector<uint8_t>& bytes) {
        return channel.PrepareFromMemory(bytes.data(), static_cast<int>(bytes.size()));
    }
    platform::SteppedClock clock;
    std::map<int, std::vector<uint8_t>> files{{3, ramp_wav(1000)}};
    // The channel fetches numbered data through this callback; only number 3 exists, so Prepare(4)
    // fails.
    host::AudioChannel channel{"Test", 0, [this](int n, std::vector<uint8_t>& bytes) {
                                   auto it = files.find(n);
                                   if (it == files.end()) return false;
                                   bytes = it->second;
                                   return true;
                               }};
};

TEST_F(Channel, PlaysItsSoundOnceThenStops) {
    EXPECT_FALSE(channel.Prepare(4)) << "no such data";
    ASSERT_TRUE(channel.Prepare(3));
    EXPECT_TRUE(left_frames(render(10)) == std::vector<int>(10, 0)) << "prepared is not playing";
    ASSERT_TRUE(channel.Play());
    const auto frames = left_frames(render(1200));
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(frames[static_cast<size_t>(i)], i);
    for (int i = 1000; i < 1200; ++i) ASSERT_EQ(frames[static_cast<size_t>(i)], 0);
    EXPECT_FALSE(channel.IsPlay());
    // 1000 / 44100 s is 22.68 ms, truncated to 22.
    EXPECT_EQ(channel.GetLength(), 22);  // 1000 frames of 44.1 kHz, in ms
    EXPECT_EQ(channel.GetSampleLength(), 1000);
}

TEST_F(Channel, LoopsBetweenItsLoopPointsAsOftenAsCounted) {
    ASSERT_TRUE(channel.Prepare(3));
    ASSERT_TRUE(channel.SetStartPos(100));
    ASSERT_TRUE(channel.SetEndPos(200));
    // Traced: frames 0-199 play, the single repeat plays 100-199 again, then the channel stops,
    // leaving 100 silent frames of the 400.
    ASSERT_TRUE(channel.SetCount(1));
    // The start may not equal the 1000-frame length.
    EXPECT_FALSE(channel.SetStartPos(1000)) << "past the end";
    EXPECT_FALSE(channel.SetEndPos(-1));
    ASSERT_TRUE(channel.Play());
    const auto frames = left_frames(render(400));
    std::vector<int> want;
    for (int i = 0; i < 200; ++i) want.push_back(i);
    for (int i = 100; i < 200; ++i) want.push_back(i);
    want.resize(400, 0);
    EXPECT_EQ(frames, want);
    // The loop count has been used up.
    EXPECT_EQ(channel.GetCount(), 0);
    EXPECT_FALSE(channel.IsPlay());

    ASSERT_TRUE(channel.SetCount(-1));
    ASSERT_TRUE(channel.Play());
    render(5000);
    EXPECT_TRUE(channel.IsPlay()) << "a negative count loops for ever";
    // frame / 100 == 1 means the frame lies in 100-199.
    EXPECT_EQ(left_frames(render(1)).front() / 100, 1) << "still between the loop points";
}

TEST_F(Channel, SeeksPausesAndRestarts) {
    ASSERT_TRUE(channel.Prepare(3));
    ASSERT_TRUE(channel.Seek(2));  // 2 ms: frame 88
    EXPECT_FALSE(channel.Seek(23)) << "past the end";
    EXPECT_FALSE(channel.Seek(-1));
    ASSERT_TRUE(channel.Play());
    EXPECT_EQ(left_frames(render(2)), (std::vector<int>{88, 89}));
    // Rendering frames 88 and 89 leaves the position at 90.
    EXPECT_EQ(channel.GetSamplePos(), 90);
    ASSERT_TRUE(channel.Pause());
    EXPECT_TRUE(channel.IsPause());
    // Paused, the channel contributes silence and keeps its position, which Restart resumes from.
    EXPECT_EQ(left_frames(render(3)), (std::vector<int>{0, 0, 0}));
    ASSERT_TRUE(channel.Restart());
    EXPECT_FALSE(channel.Restart()) << "not paused any more";
    EXPECT_EQ(left_frames(render(2)), (std::vector<int>{90, 91}));
    ASSERT_TRUE(channel.Stop());
    ASSERT_TRUE(channel.Play());
    EXPECT_EQ(left_frames(render(1)), std::vector<int>{0}) << "a stop rewinds";
}

TEST_F(Channel, ASineAtAKnownVolumeHasTheExpectedPeakAndRms) {
    const auto sine = host::encode_sound(host::SoundFileFormat::kWav16, 44100, 2, host::sine_wave(1000, 0.8, 44100, 2, 44100));
    ASSERT_TRUE(prepare(sine));
    // Volume 50 halves the signal: the peak should be 0.8 * 0.5 * 32767, about 13107, and the RMS
    // of a sine is that peak over the square root of 2, about 9268, each within 1%.
    ASSERT_TRUE(channel.Fade(0, 50, false));
    ASSERT_TRUE(channel.Play());
    const auto mixed = render(22050);
    const double want_peak = 0.8 * 0.5 * 32767;
    EXPECT_NEAR(peak(mixed), want_peak, want_peak * 0.01);
    EXPECT_NEAR(rms(mixed), want_peak / std::sqrt(2.0), want_peak * 0.01);
}

TEST_F(Channel, FadesFollowThePlatformClock) {
    const auto sine = host::encode_sound(host::SoundFileFormat::kWav16, 44100, 1, host::sine_wave(1000, 0.8, 44100, 1, 88200));
    ASSERT_TRUE(prepare(sine));
    ASSERT_TRUE(channel.Play());
    ASSERT_TRUE(channel.Fade(1000, 0, true));
    clock.advance(500);
    // Halfway through the 1000 ms fade to 0 the volume reads 50, and the rendered peak is half the
    // sine's.
    EXPECT_EQ(channel.volume(), 50);
    EXPECT_NEAR(peak(render(4410)), 0.8 * 0.5 * 32767, 0.8 * 32767 * 0.01);
    clock.advance(500);
    // At 1000 ms the fade reaches 0 and its stop flag ends the sound.
    EXPECT_EQ(peak(render(4410)), 0);
    EXPECT_FALSE(channel.IsPlay()) << "the fade stopped it";
}

TEST_F(Channel, SampleFacetsAnswerInTheSoundsOwnFormat) {
    ASSERT_TRUE(channel.Prepare(3));
    CWaveFormat format;
    ASSERT_TRUE(channel.GetFormat(&format));
    // Tag 1 is plain PCM; block align 2 is one channel of 2-byte samples, and 88200 is 44100 * 2
    // bytes per second.
    EXPECT_EQ(format.GetFormatTag(), 1);
    EXPECT_EQ(format.GetChannels(), 1);
    EXPECT_EQ(format.GetSamplesPerSec(), 44100u);
    EXPECT_EQ(format.GetBlockAlign(), 2);
    EXPECT_EQ(format.GetAvgBytesPerSec(), 88200u);
    EXPECT_EQ(format.GetBitsPerSample(), 16);
    int16_t buffer[4] = {};
    int got = -1;
    // Offset and length are in bytes: offset 20 is frame 10 and 8 bytes are four samples, so
    // buffer[3] holds frame 13.
    ASSERT_TRUE(channel.GetSampleData(buffer, 20, 8, &got));
    EXPECT_EQ(got, 8);
    EXPECT_EQ(buffer[0], 10 * 16);
    EXPECT_EQ(buffer[3], 13 * 16);
    // The data is 2000 bytes, so from 1996 only 4 remain.
    ASSERT_TRUE(channel.GetSampleData(buffer, 1996, 8, &got));
    EXPECT_EQ(got, 4) << "only what is left";
    // An offset past the end succeeds with nothing read; negative offsets or lengths fail.
    ASSERT_TRUE(channel.GetSampleData(buffer, 5000, 8, &got));
    EXPECT_EQ(got, 0);
    EXPECT_FALSE(channel.GetSampleData(buffer, -2, 8, &got));
    EXPECT_FALSE(channel.GetSampleData(buffer, 0, -8, &got));
}

TEST_F(Channel, ABrokenSoundKeepsWhatWasPrepared) {
    ASSERT_TRUE(channel.Prepare(3));
    auto broken = ramp_wav(1000);
    // Cutting the last 100 bytes makes the file fail to prepare, and the ramp prepared before
    // stays in place.
    broken.resize(broken.size() - 100);
    EXPECT_FALSE(prepare(broken));
    ASSERT_TRUE(channel.Play());
    EXPECT_EQ(left_frames(render(3)), (std::vector<int>{0, 1, 2})) << "the ramp still plays";
    // An injected fault under this name makes Prepare fail even with valid data; TearDown heals
    // it.
    platform::fail("IMusic.Prepare");
    EXPECT_FALSE(channel.Prepare(3));
}

}  // namespace
