// Decoding whole sound files: the three formats, rate conversion to the mixer's rate, and files
// that must be refused.
#include <gtest/gtest.h>

#include <cmath>

#include "host/audio_clip.h"
#include "host/sound_file_writer.h"

namespace {

using host::AudioClip;
using host::ClipError;
using host::SoundFileFormat;

// Each case encodes half a second of a 1 kHz sine at half of full scale in one format and decodes
// it whole. It then checks the source rate and channel count, the frame count, the length of the
// copy converted to the mixer's rate, and its level.
TEST(AudioClip, DecodesEachFormatAtItsRateAndChannels) {
    struct Case {
        const char* name;
        SoundFileFormat format;
        int rate, channels;
    } cases[] = {
        {"WAV mono 22.05 kHz", SoundFileFormat::kWav16, 22050, 1},
        {"WAV stereo 44.1 kHz", SoundFileFormat::kWav16, 44100, 2},
        {"Ogg stereo 48 kHz", SoundFileFormat::kOggVorbis, 48000, 2},
        {"FLAC mono 32 kHz", SoundFileFormat::kFlac16, 32000, 1},
    };
    for (const Case& c : cases) {
        // 22050 Hz gives 11025 frames, and 48000 Hz gives 24000, so every case lasts the same
        // time.
        const size_t frames = static_cast<size_t>(c.rate) / 2;  // half a second
        const auto pcm = host::sine_wave(1000, 0.5, c.rate, c.channels, frames);
        const auto bytes = host::encode_sound(c.format, c.rate, c.channels, pcm);
        ASSERT_FALSE(bytes.empty()) << c.name;
        AudioClip clip;
        ASSERT_EQ(host::decode_clip(bytes, clip), ClipError::kNone) << c.name;
        EXPECT_EQ(clip.rate, c.rate) << c.name;
        EXPECT_EQ(clip.channels, c.channels) << c.name;
        EXPECT_EQ(clip.frames(), frames) << c.name;
        // Whatever the source rate, the mixer-rate copy should be about kMixRate / 2 frames. The
        // two-frame margin allows for rounding in the conversion.
        EXPECT_NEAR(static_cast<double>(clip.mix_frames()), host::kMixRate / 2.0, 2) << c.name;
        // The sine keeps its level through coding and rate conversion: RMS of 0.5 full scale / sqrt 2.
        double sum = 0;
        // Leaves out 2000 samples at each end, so that the converter's start and end do not skew
        // the sum of squares.
        for (size_t i = 2000; i < clip.mix.size() - 2000; ++i) sum += double{clip.mix[i]} * clip.mix[i];
        // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt 2, about 0.354. The divisor counts only
        // the samples that were summed.
        EXPECT_NEAR(std::sqrt(sum / (clip.mix.size() - 4000)), 0.5 / std::sqrt(2.0), 0.01) << c.name;
        // Ogg Vorbis is lossy, so only WAV and FLAC must give back the exact samples that were
        // encoded.
        if (c.format != SoundFileFormat::kOggVorbis) {
            EXPECT_EQ(clip.samples, pcm) << c.name << ": lossless";
        }
    }
}

// Each input must be refused, and the clip must still hold the samples a good decode left in it.
TEST(AudioClip, RefusesWhatIsNoWholeSound) {
    // 800 mono 16-bit frames make 1600 data bytes. The first 44 bytes are the part the case table
    // calls the header, and cutting 400 bytes drops the last 200 frames.
    const auto good = host::encode_sound(SoundFileFormat::kWav16, 8000, 1, host::sine_wave(440, 0.5, 8000, 1, 800));
    // The FLAC file holds a whole second, so halving its bytes cuts into the coded audio.
    const auto flac = host::encode_sound(SoundFileFormat::kFlac16, 8000, 1, host::sine_wave(440, 0.5, 8000, 1, 8000));
    AudioClip unchanged;
    ASSERT_EQ(host::decode_clip(good, unchanged), ClipError::kNone);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'R', 'I', 'F', 'F', 'x'}},
        {"WAV header only", {good.begin(), good.begin() + 44}},
        {"WAV cut in its data", {good.begin(), good.end() - 400}},
        {"FLAC cut in half", {flac.begin(), flac.begin() + static_cast<long>(flac.size() / 2)}},
    };
    for (const Case& c : cases) {
        // Each case starts from a copy of the good decode, so any partial write by a refused
        // decode shows in the comparison.
        AudioClip clip = unchanged;
        EXPECT_NE(host::decode_clip(c.bytes, clip), ClipError::kNone) << c.name;
        EXPECT_EQ(clip.samples, unchanged.samples) << c.name << ": a refusal changes nothing";
    }
}

// Doubling the rate from 22050 to 44100 should keep one second of a 500 Hz sine at 0.25 about one
// second long and at the same peak.
TEST(AudioClip, ResamplingKeepsLengthAndLevel) {
    std::vector<float> mono(22050);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.25f * static_cast<float>(std::sin(2 * M_PI * 500 * i / 22050.0));
    const auto up = host::resample(mono, 1, 22050, 44100);
    EXPECT_NEAR(static_cast<double>(up.size()), 44100, 2);
    float top = 0;
    // The peak is taken 1000 samples away from each end, past the converter's edges.
    for (size_t i = 1000; i + 1000 < up.size(); ++i) top = std::max(top, std::fabs(up[i]));
    EXPECT_NEAR(top, 0.25, 0.005);
    // Zero channels or a zero source rate gives an empty result.
    EXPECT_TRUE(host::resample(mono, 0, 22050, 44100).empty());
    EXPECT_TRUE(host::resample(mono, 1, 0, 44100).empty());
}

}  // namespace
