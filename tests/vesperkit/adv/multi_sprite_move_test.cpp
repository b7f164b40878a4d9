// Moves of a multi-sprite record: the curve and the linear alpha, which move is current, and how a
// record ends its moves.
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "vesperkit/adv/multi_sprite_move.h"

namespace {

using vesperkit::adv::add_move;
using vesperkit::adv::current_placement;
using vesperkit::adv::curve_position;
using vesperkit::adv::end_moves;
using vesperkit::adv::linear_alpha;
using vesperkit::adv::Move;
using vesperkit::adv::MultiSpriteRecord;
using vesperkit::adv::Placement;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(MultiSpriteMove, CurvePositions) {
    struct Case {
        int32_t begin, end;
        float curve;
        int64_t elapsed;
        int32_t duration;
        int32_t expected;
    };
    const Case cases[] = {
        {0, 100, 2.0f, 5, 10, 75},    // p = 0.25: fast first, slow at the end
        {0, 100, 0.5f, 5, 10, 29},    // p = 0.707..: slow first
        {0, 100, 1.0f, 5, 10, 50},    // linear
        {0, 100, 1.0f, -1, 10, 0},    // not begun: begin value
        {0, 100, 1.0f, 10, 10, 100},  // over: end value
        {0, -100, 1.0f, 3, 10, -30},  // truncation toward zero, not down
        {7, 9, 1.0f, 0, 0, 9},        // no duration: at once the end
        {5, 9, kNaN, 3, 10, 5},       // a NaN curve keeps the begin value
        {5, 9, -kInf, 3, 10, 5},      // an infinite weight gives NaN, and so the begin value
        {INT_MIN, INT_MAX, 1.0f, 1, 2, 0},   // the sum needs more than 32 bits: -0.5, truncated
        {0, 100, -30.0f, 9, 10, INT_MIN},      // a value beyond the int range saturates
    };
    for (const Case& c : cases)
        EXPECT_EQ(curve_position(c.begin, c.end, c.curve, c.elapsed, c.duration), c.expected)
            << c.begin << "->" << c.end << " curve " << c.curve << " at " << c.elapsed << "/" << c.duration;
}

TEST(MultiSpriteMove, AlphaIsLinearInIntegersWithoutWrapping) {
    EXPECT_EQ(linear_alpha(0, 255, 1, 2), 127);
    EXPECT_EQ(linear_alpha(255, 0, 1, 3), 170);
    EXPECT_EQ(linear_alpha(INT_MIN, INT_MAX, INT_MAX - 1, INT_MAX), INT_MAX - 3);
    EXPECT_EQ(linear_alpha(10, 20, -5, 10), 10);
    EXPECT_EQ(linear_alpha(10, 20, 10, 10), 20);
}

Move move(int32_t begin_time, int32_t duration, int32_t from, int32_t to) {
    return {from, 0, to, 0, 0, 255, 1.0f, duration, begin_time};
}

MultiSpriteRecord moving_record(std::initializer_list<Move> moves) {
    MultiSpriteRecord r;
    r.x = -1000, r.y = -1000, r.alpha = 99;
    for (const Move& m : moves) add_move(r, m);
    return r;
}

TEST(MultiSpriteMove, CurrentMoveByTime) {
    const Move a = move(0, 100, 0, 100), b = move(50, 100, 200, 300), c = move(150, 10, 400, 500);
    struct Case {
        MultiSpriteRecord record;
        int32_t time;
        int32_t x;
    };
    const Case cases[] = {
        {moving_record({a}), -10, 0},       // before the first move: its begin, not the record's own
        {moving_record({a, b}), 25, 25},    // A runs
        {moving_record({b, a}), 25, 25},    // added out of order, kept by begin time
        {moving_record({a, b}), 100, 250},  // A is over, B runs
        {moving_record({a, c}), 120, 400},  // between A and C: C has not begun
        {moving_record({a, c}), 500, 500},  // all over: the last move's end
        {moving_record({}), 5, -1000},      // no moves: the record's own position
    };
    for (const Case& c : cases) {
        MultiSpriteRecord r = c.record;
        r.move_time = c.time;
        EXPECT_EQ(current_placement(r).x, c.x) << "time " << c.time;
    }
}

TEST(MultiSpriteMove, EqualBeginTimesKeepTheirOrder) {
    MultiSpriteRecord r = moving_record({move(10, 5, 1, 2), move(10, 5, 3, 4)});
    r.move_time = 0;
    EXPECT_EQ(current_placement(r).x, 1);
}

TEST(MultiSpriteMove, AStoppedRecordShowsItsOwnValues) {
    MultiSpriteRecord r = moving_record({move(0, 10, 1, 2)});
    r.moving = false;  // as a decoded record that was moving comes back: no moves in effect
    EXPECT_EQ(current_placement(r), (Placement{-1000, -1000, 99}));
}

TEST(MultiSpriteMove, EndingTakesTheLatestEnd) {
    struct Case {
        MultiSpriteRecord record;
        int32_t x, alpha;
    };
    Move late_first = move(0, 100, 0, 11), late_second = move(50, 50, 0, 22);
    late_second.end_alpha = 7;
    const Case cases[] = {
        {moving_record({late_first, late_second}), 22, 7},         // equal ends: the later in the list
        {moving_record({move(0, 300, 0, 5), move(100, 10, 0, 6)}), 5, 255},  // latest end, not latest begin
        {moving_record({move(-50, 10, 0, 5)}), -1000, 99},           // ends before 0 do not count
        {moving_record({move(INT_MAX, INT_MAX, 0, 8), move(0, 1, 0, 9)}), 8, 255},  // the end does not wrap
    };
    for (const Case& c : cases) {
        MultiSpriteRecord r = c.record;
        end_moves(r);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.alpha, c.alpha);
        EXPECT_TRUE(r.moves.empty());
        EXPECT_FALSE(r.moving);
    }
}

}  // namespace
