#pragma once
// Sound files written through libsndfile: for tests and demos that need a sound of their own, and
// the sink that keeps the host's mix as a WAV file.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/audio_mixer.h"

namespace host {

enum class SoundFileFormat { kWav16, kOggVorbis, kFlac16 };

// Interleaved 16-bit frames as a whole file in memory; empty if libsndfile refuses.
std::vector<uint8_t> encode_sound(SoundFileFormat format, int rate, int channels, std::span<const int16_t> samples);

// A sine of `frequency` Hz at `amplitude` (0 to 1 of full scale) for `frames` frames, the same on
// every channel.
std::vector<int16_t> sine_wave(double frequency, double amplitude, int rate, int channels, size_t frames);

// Writes every mixed frame into a 16-bit stereo WAV file at the mixer's rate. The file is complete
// once the sink is destroyed.
class WavFileSink final : public AudioSink {
public:
    explicit WavFileSink(const std::string& path);
    ~WavFileSink() override;
    WavFileSink(const WavFileSink&) = delete;
    WavFileSink& operator=(const WavFileSink&) = delete;
    bool is_open() const { return file_ != nullptr; }
    void write(std::span<const int16_t> stereo_frames) override;

private:
    void* file_ = nullptr;  // SNDFILE*
};

}  // namespace host
