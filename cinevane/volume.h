#pragma once
// The movie's sound volume: the host's master and music groups and the script's inner volume
// combined into one percentage, and that percentage as a gain in hundredths of a decibel.
#include <cstdint>

namespace cinevane {

inline constexpr int kSilentAttenuation = -10000;  // hundredths of a decibel

struct VolumeInputs {
    int master = 100;  // group 0, percent
    bool master_mute = false;
    int music = 100;   // group 1, percent
    bool music_mute = false;
    int inner = 100;   // set by the script, percent
};

// (music × master / 100) × inner / 100, each division truncating toward zero; 0 when either group
// is muted. Taken in 64 bits: an inner volume set far above 100 must not wrap.
int64_t effective_volume(const VolumeInputs& inputs);

// Below 1 percent: silent; above 100: full; otherwise trunc(log10(p / 100) × 2000), so 50 gives -602.
int attenuation(int64_t percent);

}  // namespace cinevane
