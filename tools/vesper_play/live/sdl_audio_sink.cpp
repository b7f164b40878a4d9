/*
 * Carries mixed 44.1 kHz stereo samples from the writer to SDL's audio thread through a deque
 * guarded by one mutex. write appends samples and trims the oldest ones past the cap. The SDL
 * callback forwards to pull, which takes nothing until the preroll has queued and fills any
 * shortfall with zeros. drain, called on the writing side, forces playback to start and polls
 * until the queue empties or a deadline passes.
 */
#include "live/sdl_audio_sink.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace vesper_play::live {

std::unique_ptr<SdlAudioSink> SdlAudioSink::open(std::string& error) {
    std::unique_ptr<SdlAudioSink> sink(new SdlAudioSink);
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms a callback
    want.callback = &SdlAudioSink::callback;
    // The callback reaches the sink through this pointer, so the sink must outlive the open
    // device; the destructor closes the device before the members go.
    want.userdata = sink.get();
    // With no allowed-changes flags, SDL converts to the requested format itself, so `have`
    // matches `want` for the code below.
    sink->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!sink->device_) {
        error = std::string("no audio device: ") + SDL_GetError();
        return nullptr;
    }
    SDL_PauseAudioDevice(sink->device_, 0);
    return sink;
}

SdlAudioSink::~SdlAudioSink() {
    if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudioSink::write(std::span<const int16_t> stereo_frames) {
    std::lock_guard lock(mutex_);
    queue_.insert(queue_.end(), stereo_frames.begin(), stereo_frames.end());
    // Counts here are samples, two per frame: past 176400 samples, writing 1000 frames too many
    // erases 2000 samples and adds 1000 to dropped_.
    if (queue_.size() > kMaxQueuedFrames * 2) {
        const size_t excess = queue_.size() - kMaxQueuedFrames * 2;
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(excess));
        dropped_ += excess / 2;
    }
}

void SdlAudioSink::callback(void* self, Uint8* stream, int bytes) {
    // A frame is two 16-bit samples, 4 bytes, so a 4096-byte request asks for 1024 frames.
    static_cast<SdlAudioSink*>(self)->pull(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / 4);
}

void SdlAudioSink::pull(int16_t* out, size_t frames) {
    std::lock_guard lock(mutex_);
    // Once set, started_ stays set, so an underrun later plays silence at once rather than waiting
    // for a new preroll.
    if (!started_ && queue_.size() >= kPrerollFrames * 2) started_ = true;
    const size_t take = started_ ? std::min(frames, queue_.size() / 2) : 0;
    std::copy_n(queue_.begin(), take * 2, out);
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(take * 2));
    std::fill(out + take * 2, out + frames * 2, int16_t{0});
    // Silence played before the preroll is reached is not counted.
    if (started_) silent_ += frames - take;
}

void SdlAudioSink::drain() {
    size_t left;
    {
        std::lock_guard lock(mutex_);
        started_ = true;  // a run shorter than the preroll is played too
        left = queue_.size() / 2;
    }
    // The device plays in real time: the queue lasts its own length, plus a few callbacks.
    const Uint64 deadline = SDL_GetTicks64() + left * 1000 / 44100 + 500;
    while (SDL_GetTicks64() < deadline) {
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) break;
        }
        SDL_Delay(5);
    }
    // One more callback's worth, so that the last frames leave the device's own buffer.
    SDL_Delay(50);
}

uint64_t SdlAudioSink::dropped_frames() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

uint64_t SdlAudioSink::silent_frames() const {
    std::lock_guard lock(mutex_);
    return silent_;
}

}  // namespace vesper_play::live
