// A software transition frame from two sprite tables: the previous view as the old scene, the
// current table as the new one, shown on the main surface with the fill figure counted.
#include "host/surface.h"
#include "transition_fixture.h"
#include "vesperkit/transitions/software_frame.h"

namespace transition_test {
namespace {

class SoftwareFrame : public Transitions {
protected:
    void SetUp() override {
        Transitions::SetUp();
        previous_.set_wallpaper_color(0x10, 0x20, 0x30);
        scene_.set_wallpaper_color(0xE0, 0xD0, 0xC0);
        manager_.Init(factory_.get(), graph_.get(), 40, 30, random_);
        sources_ = {graph_.get(), nullptr, &screen_, nullptr, &scene_, &previous_, 0, 0};
    }
    uint32_t screen_colour(int x, int y) {
        uint32_t p;
        std::memcpy(&p, screen_.GetPixelAddress(x, y), 4);
        return colour(p);
    }
    CSpriteTable previous_, scene_;
    host::MainSurface screen_{40, 30, 32};
    CTransitionManager manager_;
    vesperkit::transitions::SceneSources sources_;
};

TEST_F(SoftwareFrame, FadesFromThePreviousViewToTheSceneAndPresentsEachFrame) {
    vesperkit::sprites::FillCounters fill;
    EXPECT_FALSE(vesperkit::transitions::draw_transition_frame(manager_, sources_, 0.0f, fill));  // idle
    EXPECT_EQ(screen_.present_count(), 0);
    ASSERT_TRUE(manager_.Begin(1));
    ASSERT_TRUE(vesperkit::transitions::draw_transition_frame(manager_, sources_, 0.0f, fill));
    EXPECT_EQ(screen_colour(3, 4), 0x102030u);
    // Both scenes composed over their wallpaper colours, then the transition's own frame.
    EXPECT_EQ(fill.opaque, 3 * 40 * 30);
    ASSERT_TRUE(vesperkit::transitions::draw_transition_frame(manager_, sources_, 1.0f, fill));
    EXPECT_EQ(screen_colour(39, 29), 0xE0D0C0u);
    EXPECT_EQ(screen_.present_count(), 2);
    EXPECT_EQ(manager_.frame_count(), 2u);
}

TEST_F(SoftwareFrame, ASmallerMainSurfaceFailsWithoutPresenting) {
    host::MainSurface small(39, 30, 32);
    sources_.main_surface = &small;
    vesperkit::sprites::FillCounters fill{7, 8};
    ASSERT_TRUE(manager_.Begin(1));
    EXPECT_FALSE(vesperkit::transitions::draw_transition_frame(manager_, sources_, 0.5f, fill));
    EXPECT_EQ(small.present_count(), 0);
    EXPECT_EQ(fill.opaque, 7);
    EXPECT_EQ(fill.blended, 8);
}

}  // namespace
}  // namespace transition_test
