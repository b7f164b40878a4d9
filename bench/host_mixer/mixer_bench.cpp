// Mixing 16 playing channels of 44.1 kHz stereo into the host's output for 10 s of sound, beside a
// plain copy of the same samples (each channel's 10 s copied once) as the reference.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "host/audio_channel.h"
#include "host/audio_mixer.h"
#include "host/sound_file_writer.h"

namespace {

constexpr int kChannels = 16;
constexpr size_t kFrames = 44100 * 10;
constexpr size_t kBlock = 4410;  // a tenth of a second, as the host renders

struct Channels {
    Channels() {
        for (int i = 0; i < kChannels; ++i) {
            const auto pcm = host::sine_wave(200.0 + 50 * i, 0.05, 44100, 2, kFrames);
            const auto wav = host::encode_sound(host::SoundFileFormat::kWav16, 44100, 2, pcm);
            auto channel = std::make_unique<host::AudioChannel>("Bench", i, nullptr);
            channel->PrepareFromMemory(wav.data(), static_cast<int>(wav.size()));
            channel->SetCount(-1);
            channel->Fade(0, 60, false);
            channel->Play();
            all.push_back(std::move(channel));
            // The reference copies the same float samples the mixer reads.
            std::vector<float> floats(pcm.size());
            for (size_t s = 0; s < pcm.size(); ++s) floats[s] = pcm[s] / 32768.0f;
            samples.push_back(std::move(floats));
        }
    }
    std::vector<std::unique_ptr<host::AudioChannel>> all;
    std::vector<std::vector<float>> samples;
};

Channels& channels() {
    static Channels c;
    return c;
}

void BM_Mix16Channels10s(benchmark::State& state) {
    channels();
    std::vector<int16_t> out(kBlock * 2);
    for (auto _ : state) {
        for (size_t done = 0; done < kFrames; done += kBlock) host::mixer().render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kChannels * static_cast<int64_t>(kFrames));
}

void BM_Copy16Channels10s_Reference(benchmark::State& state) {
    const auto& samples = channels().samples;
    std::vector<float> out(kFrames * 2);
    for (auto _ : state) {
        for (const auto& channel : samples) {
            std::memcpy(out.data(), channel.data(), out.size() * sizeof(float));
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kChannels * static_cast<int64_t>(kFrames));
}

BENCHMARK(BM_Copy16Channels10s_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix16Channels10s)->Unit(benchmark::kMillisecond);

}  // namespace
