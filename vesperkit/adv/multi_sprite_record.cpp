#include "vesperkit/adv/multi_sprite_record.h"

#include "platform/cp932_literal.h"

using namespace platform::literals;

namespace vesperkit::adv {

namespace {

struct TypeLook {
    const char* label;
    int32_t z;
    int32_t x, y;
    bool linked_message_frame;
};

// Faces sit low on the left in front of everything and leave with the message window; the other
// pictures stack in the order SP, visual, background, wallpaper.
constexpr TypeLook kTypeLooks[kMultiSpriteTypes] = {
    {"顔"_cp932, 601, 0, 300, true},  {"ＳＰ"_cp932, 401, 0, 0, false}, {"ビジュアル"_cp932, 301, 0, 0, false},
    {"背景"_cp932, 201, 0, 0, false}, {"壁紙"_cp932, 101, 0, 0, false}, {"？"_cp932, 0, 0, 0, false},
    {"？"_cp932, 0, 0, 0, false},
};

const TypeLook& look_of(int32_t type) {
    return type >= 0 && type < kMultiSpriteTypes ? kTypeLooks[type] : kTypeLooks[kMultiSpriteTypes - 1];
}

}  // namespace

MultiSpriteRecord make_record(int32_t type) {
    const TypeLook& look = look_of(type);
    MultiSpriteRecord r;
    r.type = type;
    r.x = r.default_x = look.x;
    r.y = r.default_y = look.y;
    r.z = look.z;
    r.linked_message_frame = look.linked_message_frame;
    return r;
}

const char* placeholder_label(int32_t type) { return look_of(type).label; }

void placeholder_size(int32_t type, int screen_width, int screen_height, int& width, int& height) {
    switch (type) {
        case 0: width = 180, height = 300; return;
        case 1: width = screen_width / 2, height = screen_height; return;
        case 2:
        case 3:
        case 4: width = screen_width, height = screen_height; return;
        default: width = 128, height = 128; return;
    }
}

}  // namespace vesperkit::adv
