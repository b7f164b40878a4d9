// The runtime generator, and how many numbers each kind draws from it: scripts that replay the same
// calls see the same effects only if every kind draws exactly as many numbers as it always has.
#include "transition_fixture.h"

namespace transition_test {
namespace {

TEST(RuntimeRandom, FollowsTheRuntimeLibrarySequenceFromOne) {
    vesperkit::util::RuntimeRandom r;
    for (int want : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}) EXPECT_EQ(r.next(), want);
    // Bits 16-30 only: never negative, never above 32767.
    for (int i = 0; i < 100000; ++i) {
        const int v = r.next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}

TEST(ProductTable, EntriesAreRoundedProductsAndRowsAreClamped) {
    vesperkit::transitions::ProductTable t;
    ASSERT_TRUE(t.build());
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) ASSERT_EQ(t.row(a)[b], (a * b * 2 + 255) / 510) << a << "," << b;
    EXPECT_EQ(t.row(-7), t.row(0));
    EXPECT_EQ(t.row(100000), t.row(255));
}

class RandomCounts : public Transitions {
protected:
    // How many numbers Begin and then one Update drew.
    std::pair<int, int> draws(int number, int width, int height) {
        const vesperkit::util::RuntimeRandom start = random_;
        auto t = begin(number, width, height);
        if (!t) return {-1, -1};
        const int at_begin = count_since(start);
        GuardedSurface to(width, height), next(width, height), prev(width, height);
        const vesperkit::util::RuntimeRandom after_begin = random_;
        EXPECT_TRUE(t->Update(&to, &next, &prev, 0.3f));
        return {at_begin, count_since(after_begin)};
    }
    int count_since(vesperkit::util::RuntimeRandom r) const {
        for (int n = 0; n < 1 << 22; ++n) {
            if (r.state() == random_.state()) return n;
            r.next();
        }
        return -1;
    }
};

TEST_F(RandomCounts, EachKindDrawsItsOwnShare) {
    struct Case {
        int number, width, height, at_begin, per_frame;
    };
    const Case cases[] = {
        {24, 64, 48, 64 * 48, 0},   // a byte per pixel of the size rounded to whole blocks
        {24, 65, 40, 80 * 48, 0},
        {34, 64, 48, 510, 0},       // 2 x (21 cuts x 3 + 64 fragments x 3)
        {35, 64, 48, 64 * 48, 2},   // a noise byte per pixel, then the tile offset each frame
        {37, 30, 20, 30 * 20, 2},
        {47, 64, 48, 64 * 48, 0},   // a spread per pixel
        {49, 64, 48, 2 * 64 * 48, 0},  // a drift and a drop per pixel
        {1, 64, 48, 0, 0},
        {14, 64, 48, 0, 0},
    };
    for (const Case& c : cases) {
        const auto [at_begin, per_frame] = draws(c.number, c.width, c.height);
        EXPECT_EQ(at_begin, c.at_begin) << c.number << " " << c.width << "x" << c.height;
        EXPECT_EQ(per_frame, c.per_frame) << c.number;
    }
}

// The block order depends only on the numbers drawn before: the same start gives the same blocks.
TEST_F(RandomCounts, SameGeneratorStateGivesTheSameDissolve) {
    GuardedSurface next(64, 48), prev(64, 48);
    fill_random(next, 1);
    fill_random(prev, 2);
    const vesperkit::util::RuntimeRandom start = random_;
    const auto first = frame(24, next, prev, 0.4f);
    random_ = start;
    EXPECT_EQ(frame(24, next, prev, 0.4f), first);
    EXPECT_NE(frame(24, next, prev, 0.4f), first);  // a later start draws other blocks
}

}  // namespace
}  // namespace transition_test
