#pragma once
// Moves of one multi-sprite record: which move is current at the record's move time, where it puts
// the record, and how the record ends its moves.
#include <cstdint>
#include <vector>

#include "vesperkit/adv/multi_sprite_record.h"

namespace vesperkit::adv {

// Where the record is shown and how opaque: from the current move while it moves, else its own.
struct Placement {
    int32_t x = 0, y = 0, alpha = 0;
    bool operator==(const Placement&) const = default;
};

// The current move at time: the first, in begin-time order, that has not begun or is running; the
// last one when every move is over; null without moves.
const Move* current_move(const std::vector<Move>& moves, int32_t time);

// A position along the curve elapsed units after the move's begin. Worked in double and
// truncated; a NaN (a NaN or infinite curve) gives the begin value, and values beyond int32
// saturate.
int32_t curve_position(int32_t begin, int32_t end, float curve, int64_t elapsed, int32_t duration);
// Alpha is always linear, in 64-bit integer arithmetic truncated toward zero, saturated to int32.
int32_t linear_alpha(int32_t begin, int32_t end, int64_t elapsed, int32_t duration);

Placement placement_of(const Move& move, int32_t time);
Placement current_placement(const MultiSpriteRecord& record);

// Appends, keeps the moves in begin-time order (stable) and sets the moving flag.
void add_move(MultiSpriteRecord& record, const Move& move);
// The record jumps to the end of its latest-ending move (ends below 0 do not count), drops its
// moves and stops moving.
void end_moves(MultiSpriteRecord& record);
// begin time + duration of the move, in 64 bits so that no sum wraps.
inline int64_t move_end(const Move& move) { return int64_t(move.begin_time) + move.duration; }

int32_t saturate32(int64_t value);

}  // namespace vesperkit::adv
