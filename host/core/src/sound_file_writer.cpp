/*
 * Encodes interleaved 16-bit samples in memory as WAV, Ogg Vorbis or 16-bit FLAC through
 * libsndfile, makes sine test tones, and records the mixer's stereo output to a WAV file at
 * kMixRate.
 */
#include "host/sound_file_writer.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "sndfile_memory.h"

namespace host {
namespace {

int sndfile_format(SoundFileFormat format) {
    switch (format) {
        case SoundFileFormat::kWav16: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        case SoundFileFormat::kOggVorbis: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        case SoundFileFormat::kFlac16: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    }
    // A value outside the enum gives 0.
    return 0;
}

}  // namespace

std::vector<uint8_t> encode_sound(SoundFileFormat format, int rate, int channels, std::span<const int16_t> samples) {
    // Guards the division by channels below.
    if (channels < 1) return {};
    SndfileMemory file;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = sndfile_format(format);
    SNDFILE* out = file.open(SFM_WRITE, info);
    if (!out) return {};
    // Samples that do not fill a whole frame are dropped: 5 samples in stereo make 2 frames.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels));
    const bool written = sf_writef_short(out, samples.data(), frames) == frames;
    // Closing before take_written lets libsndfile finish the header and flush the last data into
    // the buffer.
    sf_close(out);
    // A short write gives empty bytes, never a partial file.
    return written ? file.take_written() : std::vector<uint8_t>{};
}

std::vector<int16_t> sine_wave(double frequency, double amplitude, int rate, int channels, size_t frames) {
    std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
    for (size_t f = 0; f < frames; ++f) {
        // Amplitude 0.5 peaks near ±16384; a 1000 Hz tone at rate 8000 repeats every 8 frames.
        const double v = amplitude * 32767.0 * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(f) / rate);
        for (int c = 0; c < channels; ++c)
            samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] = static_cast<int16_t>(std::lround(v));
    }
    return samples;
}

WavFileSink::WavFileSink(const std::string& path) {
    SF_INFO info{};
    info.samplerate = kMixRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // file_ stays null if opening fails; write and the destructor then do nothing.
    file_ = sf_open(path.c_str(), SFM_WRITE, &info);
}

WavFileSink::~WavFileSink() {
    if (file_) sf_close(static_cast<SNDFILE*>(file_));
}

void WavFileSink::write(std::span<const int16_t> stereo_frames) {
    if (file_)
        sf_writef_short(static_cast<SNDFILE*>(file_), stereo_frames.data(),
                        static_cast<sf_count_t>(stereo_frames.size() / 2));
}

}  // namespace host
