// The software manager: idle and running, the numbers it accepts, and the failures that leave a
// running transition alone.
#include "transition_fixture.h"

namespace transition_test {
namespace {

// Fixture whose manager is initialised at 32x24 with the fixture's factory, graph and generator,
// so every test starts idle with both scenes already allocated.
class Manager : public Transitions {
protected:
    void SetUp() override {
        Transitions::SetUp();
        // 32x24 is the screen size that Begin records; later Updates are measured against it.
        manager_.Init(factory_.get(), graph_.get(), 32, 24, random_);
    }
    // The scenes the facade would have drawn.
    void paint_scenes() {
        // Writes the same four bytes at every pixel, so a whole scene carries one colour and any
        // screen pixel shows which scene it came from.
        auto paint = [](ISurface* s, uint32_t v) {
            for (int y = 0; y < s->GetHeight(); ++y)
                for (int x = 0; x < s->GetWidth(); ++x) std::memcpy(s->GetPixelAddress(x, y), &v, 4);
        };
        // The top byte is zero; colour() masks it off anyway when the tests compare.
        paint(manager_.new_scene(), 0x00EEEEEEu);
        paint(manager_.old_scene(), 0x00111111u);
    }
    CTransitionManager manager_;
};

TEST_F(Manager, RunsATransitionFromBeginToEnd) {
    ASSERT_TRUE(manager_.new_scene() && manager_.old_scene());
    // Before Begin, Update answers false even with a null surface, and End has nothing to end.
    EXPECT_FALSE(manager_.Update(nullptr, 0.5f));  // idle
    EXPECT_FALSE(manager_.End());
    // 53 is accepted here, while the next test refuses 54.
    ASSERT_TRUE(manager_.Begin(53));
    EXPECT_TRUE(manager_.running());
    EXPECT_EQ(manager_.frame_count(), 0u);
    paint_scenes();
    GuardedSurface screen(32, 24);
    // Each successful Update adds one to frame_count, so three rates give 3.
    for (float r : {0.0f, 0.5f, 1.0f}) ASSERT_TRUE(manager_.Update(&screen, r));
    EXPECT_EQ(manager_.frame_count(), 3u);
    // At rate 1.0 the screen shows the new scene's colour.
    EXPECT_EQ(colour(screen.pixel(5, 5)), 0xEEEEEEu);
    EXPECT_TRUE(manager_.End());
    EXPECT_FALSE(manager_.running());
    // End succeeds once per Begin; after that the manager is idle and refuses Update as well.
    EXPECT_FALSE(manager_.End());
    EXPECT_FALSE(manager_.Update(&screen, 0.5f));
    EXPECT_TRUE(screen.intact());
}

TEST_F(Manager, BeginRefusesWhatItCannotRunAndKeepsTheRunningOne) {
    // 0, 54 and -3 are refused and leave the manager idle.
    for (int number : {0, 54, -3}) EXPECT_FALSE(manager_.Begin(number)) << number;
    EXPECT_FALSE(manager_.running());
    ASSERT_TRUE(manager_.Begin(8));
    // The refused Begin must not replace kind 8; the frame below proves 8 is still the one
    // drawing.
    EXPECT_FALSE(manager_.Begin(1));  // while running
    paint_scenes();
    GuardedSurface screen(32, 24);
    ASSERT_TRUE(manager_.Update(&screen, 0.0f));
    // Still the blind: column 0 already new, the rest old.
    EXPECT_EQ(colour(screen.pixel(0, 3)), 0xEEEEEEu);
    // Column 1 still shows the old scene, which would not hold if kind 1 had taken over.
    EXPECT_EQ(colour(screen.pixel(1, 3)), 0x111111u);
    EXPECT_TRUE(manager_.End());
}

TEST_F(Manager, UpdateFailsOnASurfaceSmallerThanTheScreenAtBegin) {
    ASSERT_TRUE(manager_.Begin(1));
    // One column short, one row short, and larger in both directions than the 32x24 given at
    // Begin.
    GuardedSurface narrow(31, 24), low(32, 23), larger(40, 30);
    EXPECT_FALSE(manager_.Update(&narrow, 0.5f));
    EXPECT_FALSE(manager_.Update(&low, 0.5f));
    // Refused Updates count no frame.
    EXPECT_EQ(manager_.frame_count(), 0u);
    EXPECT_TRUE(manager_.Update(&larger, 0.5f));
    EXPECT_EQ(manager_.frame_count(), 1u);
    EXPECT_TRUE(narrow.intact() && low.intact() && larger.intact());
}

TEST_F(Manager, NothingBeginsWithoutScenesOrOnAnEmptyScreen) {
    CTransitionManager empty_screen;
    // A width of zero leaves nothing to begin.
    empty_screen.Init(factory_.get(), graph_.get(), 0, 24, random_);
    EXPECT_FALSE(empty_screen.Begin(1));
    CTransitionManager no_factory;
    no_factory.Init(nullptr, graph_.get(), 32, 24, random_);
    EXPECT_FALSE(no_factory.Begin(1));
    // Never initialised, so it has neither factory nor scenes.
    CTransitionManager uninitialised;
    EXPECT_FALSE(uninitialised.Begin(1));
}

// A kind whose Begin cannot get its work surfaces fails to start; the manager stays idle.
TEST_F(Manager, AKindThatCannotBeginLeavesTheManagerIdle) {
    // Passes calls to the real factory, but plain Create only while `allowed` lasts. AddRef and
    // Release return 1 because this object lives on the stack and is not counted.
    struct NoSurfaces : ISurfaceFactory {
        ISurfaceFactory* real;
        int allowed;
        int AddRef() override { return 1; }
        int Release() override { return 1; }
        ISurface* CreateWithAlpha(int w, int h, int bpp) override { return real->CreateWithAlpha(w, h, bpp); }
        // The post-decrement lets exactly `allowed` calls through: with 2, the first two get
        // surfaces and every later call gets null.
        ISurface* Create(int w, int h, int bpp) override { return allowed-- > 0 ? real->Create(w, h, bpp) : nullptr; }
        ISurface* Create8(int w, int h) override { return real->Create8(w, h); }
    } factory;
    factory.real = factory_.get();
    factory.allowed = 2;  // the two scenes, nothing for the kinds
    CTransitionManager m;
    m.Init(&factory, graph_.get(), 32, 24, random_);
    // Each of these kinds needs plain Create surfaces of its own in Begin, so all of them fail
    // here.
    for (int number : {35, 37, 40, 41, 50, 51}) EXPECT_FALSE(m.Begin(number)) << number;
    EXPECT_FALSE(m.running());
    // Kind 1 begins without further Create calls, so the same manager still starts and ends
    // normally.
    EXPECT_TRUE(m.Begin(1));
    EXPECT_TRUE(m.End());
}

}  // namespace
}  // namespace transition_test
