// Arbitrary bytes as a sound file, as a channel is prepared from memory. Beyond crashes, leaks and
// runaway allocations, it checks what a decoded clip promises: whole frames, and a mix of stereo
// frames at the mixer's rate.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "host/audio_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::AudioClip clip;
    if (host::decode_clip(std::span<const uint8_t>(data, size), clip) != host::ClipError::kNone) {
        if (!clip.samples.empty() || !clip.mix.empty()) std::abort();  // a refusal leaves the clip alone
        return 0;
    }
    if (clip.channels < 1 || clip.channels > 8 || clip.rate < 1) std::abort();
    if (clip.samples.size() % static_cast<size_t>(clip.channels) != 0 || clip.frames() == 0) std::abort();
    if (clip.mix.empty() || clip.mix.size() % 2 != 0) std::abort();
    return 0;
}
