#pragma once
// The mix played through the sound device. The script thread writes mixed frames into a queue;
// SDL's audio thread pulls them from its callback. Writing never waits: when the device falls
// behind by more than kMaxQueuedFrames the oldest frames are dropped, and when the queue runs dry
// the device plays silence.
#include <SDL2/SDL_audio.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "host/audio_mixer.h"

namespace vesper_play::live {

class SdlAudioSink final : public host::AudioSink {
public:
    // Opens the default device for the mixer's 44.1 kHz 16-bit stereo (SDL converts when the device
    // wants something else); null with `error` set when there is none.
    static std::unique_ptr<SdlAudioSink> open(std::string& error);
    ~SdlAudioSink() override;
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    void write(std::span<const int16_t> stereo_frames) override;
    // Lets the device play what is queued, waiting at most as long as that takes plus a margin.
    void drain();

    uint64_t dropped_frames() const;
    uint64_t silent_frames() const;  // played because the queue was dry

    // The queue must hold this much before the device starts taking from it, so that the first
    // frames do not stutter (about 46 ms).
    static constexpr size_t kPrerollFrames = 2048;
    static constexpr size_t kMaxQueuedFrames = 44100 * 2;

private:
    SdlAudioSink() = default;
    static void callback(void* self, Uint8* stream, int bytes);
    void pull(int16_t* out, size_t frames);

    SDL_AudioDeviceID device_ = 0;
    mutable std::mutex mutex_;
    std::deque<int16_t> queue_;  // interleaved stereo samples
    bool started_ = false;
    uint64_t dropped_ = 0, silent_ = 0;
};

}  // namespace vesper_play::live
