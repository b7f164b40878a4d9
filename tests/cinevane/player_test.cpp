// The player with real movies written by the tests: pictures reach the sprite exactly and in time
// order on the stepped clock, the end is seen, the sound reaches the sink at the player's volume,
// and a Load, Run, Release loop leaves nothing behind.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cinevane/draw_plugin.h"
#include "fixtures/movie_rig.h"
#include "interfaces/guids.h"

namespace {

using cinevane::CDrawPlugin;
using namespace cinevane_test;
using test_support::Bgr;
using test_support::MovieRecipe;

class MoviePlayer : public MovieRig {
protected:
    void attach(CDrawPlugin& plugin) {
        plugin.SetInterface(IID_IAddInvalidateRect, static_cast<IAddInvalidateRect*>(&sprites_));
        plugin.SetInterface(IID_IChangeNumToISurface2, static_cast<IChangeNumToISurface2*>(&sprites_));
    }

    // Draws until the player has handed over one more picture.
    bool draw_next(CDrawPlugin& plugin, int sprite) {
        const int before = plugin.frame_count();
        return eventually([&] { return plugin.draw(sprite) && plugin.frame_count() > before; });
    }

    // Every pixel of the picture within `tolerance` per channel of the pattern of `frame`.
    void expect_picture(ISurface& surface, int frame, int width, int height, int tolerance = 0) {
        int worst = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint8_t alpha = 0;
                Bgr got = pixel(surface, x, y, &alpha), want = pattern(frame, x, y);
                ASSERT_EQ(alpha, 255);
                for (int d : {got.b - want.b, got.g - want.g, got.r - want.r}) worst = std::max(worst, std::abs(d));
                if (tolerance == 0) {
                    ASSERT_EQ(got, want) << "frame " << frame << " at " << x << "," << y;
                }
            }
        }
        EXPECT_LE(worst, tolerance) << "frame " << frame;
    }
};

TEST_F(MoviePlayer, PlaysLosslessMoviesExactlyInTimeOrder) {
    for (int width : {320, 318}) {
        SCOPED_TRACE(width);
        MovieRecipe recipe;
        recipe.width = width;
        recipe.height = 24;
        recipe.frames = 4;
        std::string path = movie("exact-" + std::to_string(width) + ".mkv", recipe);

        CDrawPlugin plugin;
        attach(plugin);
        host::Surface& surface = sprites_.make(7, 330, 30);
        EXPECT_TRUE(plugin.is_end()) << "no movie yet";
        ASSERT_TRUE(plugin.load(path.c_str()));
        EXPECT_FALSE(plugin.is_end());
        EXPECT_TRUE(plugin.draw(7)) << "before Run: nothing new, nothing drawn";
        EXPECT_EQ(plugin.frame_count(), 0);
        ASSERT_TRUE(plugin.run());

        for (int frame = 0; frame < recipe.frames; ++frame) {
            if (frame > 0) clock_.advance(40);  // 25 frames a second
            ASSERT_TRUE(draw_next(plugin, 7)) << "frame " << frame;
            EXPECT_EQ(plugin.frame_count(), frame + 1);
            expect_picture(surface, frame, width, recipe.height);
            if (frame + 1 < recipe.frames) {
                // The next picture is not due: the stream waits for the clock and has not ended.
                EXPECT_TRUE(plugin.draw(7));
                EXPECT_EQ(plugin.frame_count(), frame + 1);
                EXPECT_FALSE(plugin.is_end());
            }
        }
        EXPECT_TRUE(eventually([&] { return plugin.is_end(); }));
        EXPECT_EQ(sprites_.invalidated.back(), (Sprites::Rect{7, 0, 0, 330, 30}));
        EXPECT_EQ(sprites_.invalidated.size(), static_cast<size_t>(recipe.frames));
        sprites_.invalidated.clear();
        plugin.release_movie();
        EXPECT_TRUE(plugin.is_end());
        EXPECT_EQ(plugin.frame_count(), 0);
    }
    EXPECT_TRUE(message_texts().empty());
}

// Once the streams have settled, the picture due at the clock's present time is the one waiting: no
// polling, and no picture ahead of its time.
TEST_F(MoviePlayer, SettledStreamsHaveDeliveredThePictureDueNow) {
    MovieRecipe recipe;
    recipe.width = 20;
    recipe.height = 10;
    recipe.frames = 4;
    recipe.channels = 1;  // sound between the pictures does not hold the stream up
    std::string path = movie("settle.mkv", recipe);
    CDrawPlugin plugin;
    attach(plugin);
    host::Surface& surface = sprites_.make(2, 20, 10);
    ASSERT_TRUE(plugin.load(path.c_str()));
    EXPECT_TRUE(platform::wait_for_streams(10000)) << "loaded, not running: nothing to wait for";
    ASSERT_TRUE(plugin.run());
    // (advance before the look, picture due): 25 frames a second, pictures at 0, 40, 80, 120 ms.
    const std::pair<uint32_t, int> steps[] = {{0, 0}, {30, 0}, {30, 1}, {70, 3}};
    int drawn = 0;
    for (const auto& [advance, picture] : steps) {
        clock_.advance(advance);
        ASSERT_TRUE(platform::wait_for_streams(10000));
        ASSERT_TRUE(plugin.draw(2));
        if (picture != drawn - 1) ++drawn;
        EXPECT_EQ(plugin.frame_count(), drawn) << "at " << advance;
        expect_picture(surface, picture, 20, 10);
    }
    EXPECT_TRUE(plugin.is_end());
}

TEST_F(MoviePlayer, PlaysLossyMoviesWithinTolerance) {
    MovieRecipe recipe;
    recipe.container = "avi";
    recipe.codec = "mpeg4";
    recipe.width = 64;
    recipe.height = 48;
    recipe.frames = 3;
    // Smooth colours: a lossy codec keeps them close; the row order still shows top from bottom.
    recipe.picture = [](int frame, int x, int y) {
        return Bgr{static_cast<uint8_t>(40 + frame * 60), static_cast<uint8_t>(30 + y * 3), static_cast<uint8_t>(20 + x * 2)};
    };
    std::string path = movie("lossy.avi", recipe);
    CDrawPlugin plugin;
    attach(plugin);
    host::Surface& surface = sprites_.make(3, 64, 48);
    ASSERT_TRUE(plugin.load(path.c_str()));
    ASSERT_TRUE(plugin.run());
    for (int frame = 0; frame < recipe.frames; ++frame) {
        if (frame > 0) clock_.advance(40);
        ASSERT_TRUE(draw_next(plugin, 3));
        int worst = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                Bgr got = pixel(surface, x, y), want = recipe.picture(frame, x, y);
                for (int d : {got.b - want.b, got.g - want.g, got.r - want.r}) worst = std::max(worst, std::abs(d));
            }
        }
        EXPECT_LE(worst, 16) << "frame " << frame;
    }
    EXPECT_TRUE(eventually([&] { return plugin.is_end(); }));
}

TEST_F(MoviePlayer, SendsTheSoundToTheSinkAtThePlayersVolume) {
    MovieRecipe recipe;
    recipe.width = 32;
    recipe.height = 16;
    recipe.frames = 3;
    recipe.channels = 2;
    std::string path = movie("sound.mkv", recipe);
    host::ReferenceHost& host = the_host();
    host.volume.set_volume(0, 100);
    host.volume.set_volume(1, 80);

    CDrawPlugin plugin;
    attach(plugin);
    sprites_.make(1, 32, 16);
    plugin.set_inner_volume(50);
    ASSERT_TRUE(plugin.load(path.c_str()));
    plugin.Update();  // the per-frame update applies 80 × 100 / 100 × 50 / 100 = 40 percent
    ASSERT_TRUE(plugin.run());
    for (int frame = 1; frame < recipe.frames; ++frame) clock_.advance(40);
    ASSERT_TRUE(eventually([&] { return plugin.is_end(); }));

    host.volume.set_mute(1, true);
    plugin.update_volume();
    plugin.update_volume();  // unchanged: nothing applied again
    host.volume.set_mute(1, false);
    plugin.update_volume();

    ASSERT_EQ(sink_.opens(), (std::vector<std::pair<int, int>>{{8000, 2}}));
    EXPECT_EQ(sink_.closes(), 1);
    // The sink was opened at the volume already set; the changes after the end are kept for the
    // next run and not sent to a closed sink.
    EXPECT_EQ(sink_.attenuations(), (std::vector<int>{-795}));
    std::vector<int16_t> samples = sink_.samples();
    ASSERT_EQ(samples.size(), static_cast<size_t>(8000 / 25 * recipe.frames * 2));
    for (size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(samples[i], ramp_sample(static_cast<int64_t>(i))) << i;
}

TEST_F(MoviePlayer, VolumeChangesReachAPlayingStream) {
    MovieRecipe recipe;
    recipe.width = 16;
    recipe.height = 16;
    recipe.frames = 3;
    recipe.channels = 1;
    std::string path = movie("mono.mkv", recipe);
    CDrawPlugin plugin;
    ASSERT_TRUE(plugin.load(path.c_str()));
    ASSERT_TRUE(plugin.run());
    ASSERT_TRUE(eventually([&] { return sink_.opens().size() == 1; }));
    the_host().volume.set_mute(1, true);
    plugin.update_volume();
    the_host().volume.set_mute(1, false);
    the_host().volume.set_volume(0, 50);
    plugin.update_volume();
    plugin.release_movie();  // mid-stream: the thread is stopped and the sink closed
    EXPECT_EQ(sink_.opens().front(), (std::pair<int, int>{8000, 1}));
    EXPECT_EQ(sink_.attenuations(), (std::vector<int>{0, -10000, -602}));
    EXPECT_EQ(sink_.closes(), 1);
}

TEST_F(MoviePlayer, ASecondLoadReplacesThePlayingMovie) {
    MovieRecipe first;
    first.width = 16;
    first.height = 8;
    first.frames = 3;
    MovieRecipe second = first;
    second.width = 24;
    second.picture = [](int frame, int x, int y) { return pattern(frame + 5, x, y); };
    std::string a = movie("a.mkv", first), b = movie("b.mkv", second);

    CDrawPlugin plugin;
    attach(plugin);
    host::Surface& surface = sprites_.make(1, 24, 8);
    ASSERT_TRUE(plugin.load(a.c_str()));
    ASSERT_TRUE(plugin.run());
    ASSERT_TRUE(draw_next(plugin, 1));
    ASSERT_TRUE(plugin.load(b.c_str()));
    EXPECT_EQ(plugin.frame_count(), 0);
    EXPECT_FALSE(plugin.is_end());
    ASSERT_TRUE(plugin.run());
    ASSERT_TRUE(draw_next(plugin, 1));
    for (int x = 0; x < 24; ++x) ASSERT_EQ(pixel(surface, x, 3), pattern(5, x, 3)) << x;
}

// Loads, runs, draws while pictures stream and releases, again and again; under ThreadSanitizer this
// shows any race between the streaming thread and the script thread.
TEST_F(MoviePlayer, LoadRunReleaseLoopStaysClean) {
    MovieRecipe recipe;
    recipe.width = 48;
    recipe.height = 32;
    recipe.frames = 12;
    recipe.channels = 2;
    std::string path = movie("loop.mkv", recipe);
    CDrawPlugin plugin;
    attach(plugin);
    sprites_.make(1, 48, 32);
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(plugin.load(path.c_str())) << round;
        ASSERT_TRUE(plugin.run());
        for (int step = 0; step < round; ++step) {
            clock_.advance(40);
            plugin.draw(1);
            plugin.update_volume();
        }
        if (round % 3 == 0) {
            clock_.advance(1000);
            EXPECT_TRUE(eventually([&] { return plugin.is_end(); }));
        }
        if (round % 2 == 0) plugin.release_movie();  // otherwise the next load releases it
    }
    plugin.release_movie();
    EXPECT_TRUE(message_texts().empty());
}

}  // namespace
