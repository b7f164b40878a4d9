// The scenes drawn through a graphics table that only records: every frame of every scene asks
// only for pictures it loaded and hands the library rectangles inside the screen and the source.
#include <gtest/gtest.h>

#include "dawnsigil/scenes/scene.h"
#include "fixtures/logo_assets.h"
#include "fixtures/scene_rig.h"
#include "fixtures/test_host.h"
#include "host/event_log.h"
#include "host/surface.h"

namespace {

using namespace dawnsigil;
using namespace dawnsigil_fixtures;

// The 1e-3 slack admits fractional stretch rectangles whose end lands on the edge after
// floating-point rounding.
bool inside(double start, double size, double limit) { return start >= 0 && size > 0 && start + size <= limit + 1e-3; }

TEST(SceneDraw, EveryFrameStaysInsideTheScreenAndItsPictures) {
    const int screens[][2] = {{800, 600}, {640, 480}};
    for (const auto& size : screens)
        for (int number = 1; number <= 8; ++number) {
            // The trace names the scene and the screen size in any failure message.
            SCOPED_TRACE(testing::Message() << "scene " << number << " on " << size[0] << "x" << size[1]);
            SceneRig rig(number);
            host::MainSurface main(size[0], size[1], 32);
            Screen screen(rig.graph, main);
            SceneFrame frame{screen, rig.pictures, rig.random};
            // Calls made while the rig prepared the scene are dropped, so only draw calls are
            // checked.
            rig.graph.calls.clear();
            // About 480 frames, 23 ms apart, across 11 seconds.
            for (uint32_t t = 0; t < 11000; t += 23) rig.scene->draw(t, frame);
            // misses counts lookups of pictures the scene did not load.
            EXPECT_EQ(rig.pictures.misses(), 0) << "asked for a picture it did not load";
            ASSERT_FALSE(rig.graph.calls.empty());
            for (const Call& c : rig.graph.calls) {
                // Every recorded call must target the main surface, not a flake or any other
                // offscreen surface.
                ASSERT_EQ(c.dst, &main) << c.op;
                ASSERT_TRUE(inside(c.x, c.w, size[0]) && inside(c.y, c.h, size[1]))
                    << c.op << " at " << c.x << "," << c.y << " size " << c.w << "x" << c.h;
                // Fills have no source rectangle to check.
                if (!c.src) continue;
                ASSERT_TRUE(inside(c.sx, c.sw, c.src->GetWidth()) && inside(c.sy, c.sh, c.src->GetHeight()))
                    << c.op << " from " << c.sx << "," << c.sy << " size " << c.sw << "x" << c.sh;
            }
        }
}

TEST(SceneDraw, ConvergingTitleHalfwayIsTwoHalfOpaqueCopies16PixelsApart) {
    SceneRig rig(1);
    host::MainSurface main(800, 600, 32);
    Screen screen(rig.graph, main);
    SceneFrame frame{screen, rig.pictures, rig.random};
    // Halfway through the title's convergence the two copies sit 16 pixels either side of centre
    // at opacity 127, which is half of 255 truncated.
    rig.scene->draw(6500, frame);
    ISurface* title = rig.pictures[kTitle];
    std::vector<Call> titles;
    for (const Call& c : rig.graph.calls)
        if (c.src == title) titles.push_back(c);
    ASSERT_EQ(titles.size(), 2u);
    const int cx = (800 - title->GetWidth()) / 2, cy = (600 - title->GetHeight()) / 2;
    EXPECT_EQ(titles[0].op, "BlendAlphaOpacity");
    EXPECT_EQ(titles[0].x, cx - 16);
    EXPECT_EQ(titles[1].x, cx + 16);
    EXPECT_EQ(titles[0].y, cy);
    EXPECT_EQ(titles[0].opacity, 127);
}

TEST(SceneDraw, WinterMakesEightFlakesAndTellsWhenOneCannotBeMade) {
    {
        host::clear_events();
        // Building the rig prepares the scene, which draws its flakes while preparing, so those
        // calls are still in the log here.
        SceneRig rig(4);
        int flakes = 0;
        for (const Call& c : rig.graph.calls)
            if (c.op == "StretchCopy" || c.op == "StretchCopyAlpha") {
                ++flakes;
                EXPECT_EQ(c.src, rig.pictures[43]);
                // Each flake's picture is stretched across the whole width of its destination.
                EXPECT_EQ(c.w, c.dst->GetWidth());
            }
        EXPECT_EQ(flakes, 16) << "colour and alpha plane of eight sizes";
        // Destroying the scene must release exactly its eight flake surfaces.
        rig.scene.reset();
        EXPECT_EQ(host::events(), std::vector<std::string>(8, "Release ISurface")) << "the scene releases its flakes";
    }
    FakeFactory factory;
    // The factory refuses a 26x26 request, so preparing scene 4 meets a failed surface creation.
    factory.refuse(26, 26);
    RecordingGraph graph;
    PictureSet pictures;
    archive::MrlArchive archive;
    archive.open(archive::memory_source(logo_picture_archive()));
    auto scene = make_scene(4);
    ASSERT_TRUE(pictures.load(scene->picture_numbers(), archive, factory));
    Random random;
    SceneSetup setup{random, pictures, factory, graph};
    MessageRecorder messages;
    // Preparing fails and records one message, built around the refused size and depth.
    EXPECT_FALSE(scene->prepare(setup));
    EXPECT_EQ(messages.texts(), std::vector<std::string>({sjis(u8"サーフェス(26, 26, 32)の作成に失敗しました")}));
}

TEST(SceneDraw, OnlyTheNumberedScenesExist) {
    for (int n = 1; n <= 8; ++n) EXPECT_NE(make_scene(n), nullptr) << n;
    for (int n : {0, 9, -1}) EXPECT_EQ(make_scene(n), nullptr) << n;
}

}  // namespace
