// The sound demo scene played with --audio-out: the mix the player writes is read back and checked
// against the scene's arithmetic, stretch by stretch.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "host/audio_clip.h"
#include "support/temp_dir.h"

namespace {

int run(const std::string& command) {
    const int raw = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Peak and RMS of the left channel from `from_ms` to `to_ms`, as fractions of full scale.
struct Level {
    double peak = 0, rms = 0;
};

Level level(const host::AudioClip& mix, int from_ms, int to_ms) {
    const size_t first = static_cast<size_t>(from_ms) * 441 / 10, last = static_cast<size_t>(to_ms) * 441 / 10;
    Level l;
    double sum = 0;
    for (size_t f = first; f < last; ++f) {
        const double v = mix.samples[2 * f] / 32768.0;
        l.peak = std::max(l.peak, std::fabs(v));
        sum += v * v;
    }
    l.rms = std::sqrt(sum / static_cast<double>(last - first));
    return l;
}

TEST(SoundMix, TheSoundSceneWritesTheMixItsScriptAsksFor) {
    test_support::TempDir assets, out;
    ASSERT_EQ(run(std::string(MAKE_DEMO_ASSETS) + " " + assets.path()), 0);
    const std::string mix_path = out / "mix.wav";
    ASSERT_EQ(run(std::string(VESPER_PLAY) + " " + VK_SOURCE_DIR + "/examples/demo/sound.scene --assets " +
                  assets.path() + " --out " + out.path() + " --audio-out " + mix_path),
              0);
    std::ifstream in(mix_path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    host::AudioClip mix;
    ASSERT_EQ(host::decode_clip(bytes, mix), host::ClipError::kNone);
    EXPECT_EQ(mix.rate, 44100);
    EXPECT_EQ(mix.channels, 2);
    EXPECT_EQ(mix.frames(), 92610u) << "2.1 s of virtual time";

    // The chime (0.5 at rate 50) over the tune (0.4): two sines add in power.
    const Level both = level(mix, 50, 450);
    EXPECT_NEAR(both.rms, std::sqrt(0.25 * 0.25 / 2 + 0.4 * 0.4 / 2), 0.01);
    const Level tune = level(mix, 600, 1000);
    EXPECT_NEAR(tune.peak, 0.4, 0.012);
    EXPECT_NEAR(tune.rms, 0.4 / std::sqrt(2.0), 0.01);
    const Level half = level(mix, 1100, 1500);
    EXPECT_NEAR(half.peak, 0.2, 0.006) << "the music group at 50";
    const Level fading = level(mix, 1700, 1800);
    EXPECT_LT(fading.peak, 0.2 * 0.65);
    EXPECT_GT(fading.peak, 0.2 * 0.35);
    EXPECT_EQ(level(mix, 2000, 2100).peak, 0) << "the fade stopped the music";
}

TEST(SoundMix, AMixThatCannotBeWrittenStopsThePlayer) {
    test_support::TempDir out;
    std::ofstream(out / "empty.scene") << "!advance 10\n";
    EXPECT_EQ(run(std::string(VESPER_PLAY) + " " + (out / "empty.scene") + " --audio-out " +
                  (out / "no/such/folder/mix.wav")),
              2);
}

}  // namespace
