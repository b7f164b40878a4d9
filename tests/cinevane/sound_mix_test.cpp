// A movie's sound played through the reference host: the media pipeline hands it to the host's
// stream sink, and the host's mixer plays it at the attenuation the player's volume gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cinevane/draw_plugin.h"
#include "fixtures/movie_rig.h"
#include "host/audio_mixer.h"
#include "host/stream_sink.h"

namespace {

using cinevane::CDrawPlugin;
using namespace cinevane_test;
using test_support::MovieRecipe;

class MovieSoundInTheMix : public MovieRig {
protected:
    MovieSoundInTheMix() { platform::set_audio_sink(&host::stream_sink()); }

    std::vector<int16_t> mix(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        host::mixer().render(out.data(), frames);
        return out;
    }
};

// A stereo saw at the mixer's own rate, loud enough that a wrong gain shows in every sample.
int16_t saw(int64_t index) { return static_cast<int16_t>((index % 2 == 0 ? 1 : -1) * ((index * 97) % 30000)); }

TEST_F(MovieSoundInTheMix, PlaysTheSoundTrackAtThePlayersAttenuation) {
    MovieRecipe recipe;
    recipe.width = 16;
    recipe.height = 16;
    recipe.frames = 3;
    recipe.channels = 2;
    recipe.sample_rate = host::kMixRate;
    recipe.sample = saw;
    const std::string path = movie("mixed.mkv", recipe);
    const size_t frames = static_cast<size_t>(host::kMixRate / recipe.fps * recipe.frames);

    struct Case {
        int inner;        // the script's inner volume, percent
        bool music_mute;
        double gain;      // what the mix must scale the track by
    } cases[] = {
        {100, false, 1.0},
        {50, false, std::pow(10.0, -602 / 2000.0)},     // 50 percent: -6.02 dB
        {10, false, std::pow(10.0, -2000 / 2000.0)},    // 10 percent: -20 dB
        {100, true, 0.0},                               // a muted music group: -100 dB, silence
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner);
        the_host().volume.set_mute(1, c.music_mute);
        CDrawPlugin plugin;
        plugin.set_inner_volume(c.inner);
        ASSERT_TRUE(plugin.load(path.c_str()));
        plugin.Update();
        ASSERT_TRUE(plugin.run());
        clock_.advance(1000);
        ASSERT_TRUE(eventually([&] { return plugin.is_end(); }));
        plugin.release_movie();

        ASSERT_EQ(host::stream_sink().queued_frames(), frames);
        const std::vector<int16_t> mixed = mix(frames);
        for (size_t i = 0; i < mixed.size(); ++i) {
            const double want = std::nearbyint(saw(static_cast<int64_t>(i)) * c.gain);
            ASSERT_NEAR(mixed[i], want, 1.0) << "sample " << i;
        }
        // The track played out whole and the voice goes quiet.
        const std::vector<int16_t> after = mix(64);
        EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int16_t s) { return s == 0; }));
    }
}

}  // namespace
