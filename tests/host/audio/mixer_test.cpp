// The mixer: voices summed and clipped, frames handed to the sink for the time that passed, PCM
// streams of other rates, and the music stand-in's volume groups.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "audio_measure.h"
#include "host/audio_channel.h"
#include "host/sound_file_writer.h"
#include "host/volume.h"
#include "interfaces/music.h"
#include "platform/clock.h"
#include "support/service_module.h"
#include "support/temp_dir.h"

namespace {

using audio_test::peak;
using audio_test::render;
using audio_test::rms;

// A constant signal: every sample is `value`.
class ConstantVoice : public host::Voice {
public:
    // The voice adds itself to the process-wide mixer when it is made and removes itself when it
    // is destroyed, so its scope decides which renders hear it.
    explicit ConstantVoice(float value) : value_(value) { host::mixer().add(this); }
    ~ConstantVoice() override { host::mixer().remove(this); }
    void mix_into(float* out, size_t frames) override {
        // Adds to both samples of every stereo frame instead of overwriting them. This is what
        // lets several voices sum in one buffer.
        for (size_t i = 0; i < frames * 2; ++i) out[i] += value_;
    }

private:
    float value_;
};

// A sine of 16-bit PCM in any rate and channel count, `frames` long.
class SineStream : public host::PcmStream {
public:
    // The sine is 440 Hz at 0.6 of full scale.
    SineStream(int rate, int channels, size_t frames)
        : rate_(rate), channels_(channels), pcm_(host::sine_wave(440, 0.6, rate, channels, frames)) {}
    int rate() const override { return rate_; }
    int channels() const override { return channels_; }
    size_t read(int16_t* out, size_t frames) override {
        // The frames still unread: total samples over channels, less the frames already handed
        // out. Once a 22050-frame mono stream has given everything, this is 0 and read returns 0.
        const size_t left = pcm_.size() / static_cast<size_t>(channels_) - next_;
        const size_t n = std::min(frames, left);
        // Copies n whole frames of interleaved samples, starting at frame next_.
        std::copy_n(pcm_.begin() + static_cast<long>(next_ * channels_), n * static_cast<size_t>(channels_), out);
        next_ += n;
        return n;
    }

private:
    int rate_, channels_;
    std::vector<int16_t> pcm_;
    size_t next_ = 0;
};

// 0.25 + 0.125 = 0.375 of full scale, which is 12288. Adding 0.9 makes 1.275, which clips to
// 32767. Once the inner scope ends, -1.5 alone clips to -32768.
TEST(Mixer, SumsVoicesAndClipsAtFullScale) {
    {
        ConstantVoice a(0.25f), b(0.125f);
        // Four stereo frames come back as eight samples.
        EXPECT_EQ(render(4), std::vector<int16_t>(8, 12288));
        ConstantVoice loud(0.9f);
        EXPECT_EQ(render(1), std::vector<int16_t>(2, 32767));
    }
    ConstantVoice under(-1.5f);
    EXPECT_EQ(render(1), std::vector<int16_t>(2, -32768));
}

TEST(Mixer, WritesTheTimeThatPassedToItsSink) {
    test_support::TempDir dir;
    host::Mixer& mixer = host::mixer();
    {
        // The sink lives in an inner scope, so it is gone before the file is read back below.
        host::WavFileSink sink(dir / "mix.wav");
        ASSERT_TRUE(sink.is_open());
        ConstantVoice voice(0.5f);
        mixer.set_sink(&sink);
        // The times step 250 then 250 more, and the result is 22050 frames, half a second at
        // 44100. So each 250-step yields 11025 frames, and the repeated 1250 yields none.
        mixer.restart_at(1000);
        mixer.render_until(1250);
        mixer.render_until(1250);  // nothing new
        mixer.render_until(1500);
        // Detached before the sink's scope ends, so the mixer does not keep a pointer to it.
        mixer.set_sink(nullptr);
        EXPECT_EQ(mixer.frames_rendered(), 22050u);
    }
    std::ifstream in(dir / "mix.wav", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    host::AudioClip clip;
    ASSERT_EQ(host::decode_clip(bytes, clip), host::ClipError::kNone);
    EXPECT_EQ(clip.rate, 44100);
    EXPECT_EQ(clip.channels, 2);
    // 22050 stereo frames at 0.5 of full scale are 44100 samples of 16384.
    EXPECT_EQ(clip.samples, std::vector<int16_t>(44100, 16384));
}

// A one-second stream at volume 50 should play at half its amplitude after conversion to the
// mixer's rate, whatever its rate or layout.
TEST(Mixer, PlaysPcmStreamsOfAnyRateAtTheirVolume) {
    struct Case {
        int rate, channels;
    } cases[] = {{22050, 1}, {48000, 2}, {44100, 2}};
    for (const Case& c : cases) {
        SineStream stream(c.rate, c.channels, static_cast<size_t>(c.rate));  // one second
        // A nonzero id means the stream was taken. The refusals at the end all return 0.
        const int id = host::mixer().add_stream(&stream, 50);
        ASSERT_NE(id, 0);
        const auto mixed = render(44100 / 2);
        // Leaves out 1000 stereo frames at the start, where rate conversion is still settling.
        std::vector<int16_t> steady(mixed.begin() + 2000, mixed.end());
        // 0.6 amplitude times volume 50 of 100 times 32767 is about 9830.
        const double want_peak = 0.6 * 0.5 * 32767;
        EXPECT_NEAR(peak(steady), want_peak, want_peak * 0.02) << c.rate;
        EXPECT_NEAR(rms(steady), want_peak / std::sqrt(2.0), want_peak * 0.02) << c.rate;
        // Half the stream has already played, so another second drains it.
        render(44100);  // runs out: silence, and the stream stays harmless
        EXPECT_EQ(peak(render(100)), 0) << c.rate;
        host::mixer().remove_stream(id);
    }
    // A rate of 0 and a three-channel stream must be refused, as must a null stream.
    SineStream bad(0, 1, 10), wide(8000, 3, 10);
    EXPECT_EQ(host::mixer().add_stream(&bad, 100), 0);
    EXPECT_EQ(host::mixer().add_stream(&wide, 100), 0);
    EXPECT_EQ(host::mixer().add_stream(nullptr, 100), 0);
}

// The music stand-in applies the music and master groups itself, reading them from its balancer
// whenever it is told they changed.
TEST(Mixer, AMutedMusicGroupRendersSilence) {
    test_support::TempDir assets;
    // The stepped clock is installed for the music service and is removed again at the end of the
    // test.
    platform::SteppedClock clock;
    platform::set_clock(&clock);
    host::VolumeValancer balancer;
    // The service is made by name and interface id and held for the length of the test.
    test_support::Held<IMusicSystem2> music(test_support::create_service<IMusicSystem2>("Cantara", IID_IMusicSystem2));
    ASSERT_TRUE(music);
    music->SetVolumeValancer(&balancer);
    IMusic* channel = music->GetIMusic(0);
    ASSERT_NE(channel, nullptr);
    // The channel's facets are reached through QueryFacet. The memory facet prepares playback from
    // bytes held in memory.
    auto* memory = static_cast<IMusicMemory*>(channel->QueryFacet(IID_IMusicMemory));
    const auto wav = host::encode_sound(host::SoundFileFormat::kOggVorbis, 44100, 2,
                                        host::sine_wave(1000, 0.8, 44100, 2, 44100));
    ASSERT_TRUE(memory->PrepareFromMemory(wav.data(), static_cast<int>(wav.size())));
    auto* loop = static_cast<IMusicLoop*>(channel->QueryFacet(IID_IMusicLoop));
    ASSERT_TRUE(loop->SetCount(-1));
    ASSERT_TRUE(channel->Play());
    // 0.8 of full scale is about 26214. Each render of 4410 frames is a tenth of a second at the
    // mixer's rate.
    const double full = 0.8 * 32767;
    EXPECT_NEAR(peak(render(4410)), full, full * 0.03);
    // Group 1 at 50 halves the peak. Setting group 0 to 50 as well brings it to a quarter, so the
    // two groups multiply.
    balancer.set_volume(1, 50);
    music->OnVolumesChanged();
    EXPECT_NEAR(peak(render(4410)), full / 2, full * 0.03);
    balancer.set_volume(0, 50);
    music->OnVolumesChanged();
    EXPECT_NEAR(peak(render(4410)), full / 4, full * 0.03);
    // A mute gives silence, yet the channel still reports that it is playing.
    balancer.set_mute(1, true);
    music->OnMutesChanged();
    EXPECT_EQ(peak(render(4410)), 0);
    EXPECT_TRUE(channel->IsPlay()) << "muted, not stopped";
    platform::set_clock(nullptr);
}

}  // namespace
