#pragma once
// A whole sound decoded once: WAV, Ogg Vorbis or FLAC bytes (anything libsndfile reads) as 16-bit
// samples in the file's own rate and channel count, plus the same sound as the mixer plays it, 32-bit
// float stereo at the mixer's rate. Decoding whole clips keeps seeking and looping exact.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace host {

enum class ClipError {
    kNone,
    kFormatUnsupported,  // the bytes are no sound file libsndfile knows
    kDataTruncated,      // the file promises more frames than it holds
    kClipTooLong,        // more than kMaxClipFrames frames, or a channel count beyond 8
    kResampleFailed,
};

struct AudioClip {
    int rate = 0;      // the file's frames per second
    int channels = 0;  // the file's channel count (1 to 8)
    std::vector<int16_t> samples;  // the file's frames, interleaved
    std::vector<float> mix;        // stereo frames at kMixRate, interleaved, -1 to 1

    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
    size_t mix_frames() const { return mix.size() / 2; }
};

inline constexpr int kMixRate = 44100;
// Ten minutes at 48 kHz: more than any sound effect or piece of music needs, and few enough that a
// forged header cannot make the decoder allocate gigabytes.
inline constexpr int64_t kMaxClipFrames = int64_t{48000} * 60 * 10;

ClipError decode_clip(std::span<const uint8_t> bytes, AudioClip& clip);

// Rate conversion of interleaved float frames (libsamplerate, medium sinc). Empty on failure.
std::vector<float> resample(std::span<const float> frames, int channels, int from_rate, int to_rate);

}  // namespace host
