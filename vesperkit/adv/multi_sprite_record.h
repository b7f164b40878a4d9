#pragma once
// The multi-sprite model's data: one record per (type, number), the moves that animate it, and the
// look each type gets when a script first names one of its records.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "vesperkit/text/char_sprite_property.h"

namespace vesperkit::adv {

// Types 0..4 get their own Z, position and message-frame link at creation; type 5 shows its text
// instead of a CG; 6 and any type a save brings beyond the table get the neutral values.
constexpr int kMultiSpriteTypes = 7;
constexpr int kTextType = 5;

// A record with no message frame to follow.
constexpr int kNoParentFrame = -1;

struct Move {
    int32_t begin_x = 0, begin_y = 0;
    int32_t end_x = 0, end_y = 0;
    int32_t begin_alpha = 0, end_alpha = 0;
    float curve = 1.0f;  // exponent of the position curve; 1 is linear
    int32_t duration = 0;  // in the script's time unit, like begin_time
    int32_t begin_time = 0;

    // The curve compares by its bits, so that a NaN curve equals itself.
    bool operator==(const Move& o) const {
        return begin_x == o.begin_x && begin_y == o.begin_y && end_x == o.end_x && end_y == o.end_y &&
               begin_alpha == o.begin_alpha && end_alpha == o.end_alpha &&
               std::bit_cast<uint32_t>(curve) == std::bit_cast<uint32_t>(o.curve) && duration == o.duration &&
               begin_time == o.begin_time;
    }
};

struct MultiSpriteRecord {
    int32_t type = 0;
    int32_t cg = 0;  // 0 or less shows nothing
    int32_t x = 0, y = 0;
    int32_t z = 0;
    int32_t alpha = 255;
    int32_t default_x = 0, default_y = 0;
    bool visible = true;
    int32_t origin_mode = 1;  // 1..9, the anchor of the position
    std::string text;         // bytes in the script's code page; type 5 only
    text::CharSpriteProperty look;
    int32_t char_space = 0;  // pixels between text characters
    bool show_message_frame = true;
    bool linked_message_frame = false;  // hidden while the message frame is switched off
    int32_t parent_message_frame = kNoParentFrame;
    int32_t transition_a = 1, transition_b = 200;  // kept for the script only
    std::vector<Move> moves;  // sorted by begin time, ties in the order they were added
    int32_t move_time = 0;
    bool moving = false;

    bool operator==(const MultiSpriteRecord&) const = default;
};

// A fresh record of the type, with the type's Z, position, default position and link.
MultiSpriteRecord make_record(int32_t type);

// The label of a placeholder ("顔" and so on, in the engine's code page) and its size in pixels
// on a screen of the given size.
const char* placeholder_label(int32_t type);
void placeholder_size(int32_t type, int screen_width, int screen_height, int& width, int& height);

}  // namespace vesperkit::adv
