/*
 * Turns the host's and the script's volume settings into one percentage, and a percentage into a
 * gain in hundredths of a decibel.
 */
#include "cinevane/volume.h"

#include <cmath>

namespace cinevane {

int64_t effective_volume(const VolumeInputs& in) {
    if (in.master_mute || in.music_mute) return 0;
    // Example: music 80, master 50 and inner 150 give 80×50/100 = 40, then 40×150/100 = 60.
    return int64_t{in.music} * in.master / 100 * in.inner / 100;
}

int attenuation(int64_t percent) {
    if (percent < 1) return kSilentAttenuation;
    if (percent > 100) percent = 100;
    return static_cast<int>(std::trunc(std::log10(static_cast<double>(percent) / 100.0) * 20.0 * 100.0));
}

}  // namespace cinevane
