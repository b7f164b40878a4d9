/*
 * Timed moves of a record. current_move picks the move for a time from the list that add_move
 * keeps sorted by begin time. placement_of eases x and y along a power curve and alpha linearly,
 * and end_moves settles the record at its latest-ending move.
 */
#include "vesperkit/adv/multi_sprite_move.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vesperkit::adv {

int32_t saturate32(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

const Move* current_move(const std::vector<Move>& moves, int32_t time) {
    for (const Move& m : moves) {
        const int64_t elapsed = int64_t(time) - m.begin_time;
        // With moves at 0 and 20, each lasting 10, time 15 skips the first and takes the second,
        // which has not begun and so holds its begin values.
        if (elapsed < 0 || elapsed < m.duration) return &m;
    }
    return moves.empty() ? nullptr : &moves.back();
}

int32_t curve_position(int32_t begin, int32_t end, float curve, int64_t elapsed, int32_t duration) {
    if (elapsed < 0) return begin;
    if (elapsed >= duration) return end;
    // Here 0 <= elapsed < duration, so r lies in [0, 1) and 1 - r is positive.
    const float r = float(elapsed) / float(duration);
    // Curve 1 is linear. Going 0 to 100 at half time with curve 2 gives p = 0.25 and a position of
    // 75.
    const float p = std::pow(1.0f - r, curve);
    const double value = double(p) * begin + (1.0 - double(p)) * end;
    if (std::isnan(value)) return begin;
    if (value <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (value >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(value);  // truncation toward zero
}

// Going 0 to 255 with 3 of 10 elapsed gives 765 / 10 = 76, since the division truncates toward
// zero.
int32_t linear_alpha(int32_t begin, int32_t end, int64_t elapsed, int32_t duration) {
    if (elapsed < 0) return begin;
    if (elapsed >= duration) return end;
    // |end - begin| < 2^32 and elapsed < 2^31: the product fits in 63 bits.
    return saturate32(begin + (int64_t(end) - begin) * elapsed / duration);
}

Placement placement_of(const Move& move, int32_t time) {
    const int64_t elapsed = int64_t(time) - move.begin_time;
    return {curve_position(move.begin_x, move.end_x, move.curve, elapsed, move.duration),
            curve_position(move.begin_y, move.end_y, move.curve, elapsed, move.duration),
            linear_alpha(move.begin_alpha, move.end_alpha, elapsed, move.duration)};
}

Placement current_placement(const MultiSpriteRecord& record) {
    if (record.moving)
        if (const Move* move = current_move(record.moves, record.move_time)) return placement_of(*move, record.move_time);
    return {record.x, record.y, record.alpha};
}

void add_move(MultiSpriteRecord& record, const Move& move) {
    record.moves.push_back(move);
    // Stable, so moves with the same begin time keep the order they were added in.
    std::stable_sort(record.moves.begin(), record.moves.end(),
                     [](const Move& a, const Move& b) { return a.begin_time < b.begin_time; });
    record.moving = true;
}

void end_moves(MultiSpriteRecord& record) {
    const Move* last = nullptr;
    for (const Move& m : record.moves)
        if (move_end(m) >= 0 && (!last || move_end(m) >= move_end(*last))) last = &m;
    if (last) {
        record.x = last->end_x;
        record.y = last->end_y;
        record.alpha = last->end_alpha;
    }
    record.moves.clear();
    record.moving = false;
}

}  // namespace vesperkit::adv
