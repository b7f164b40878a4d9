#pragma once
// One character sprite: a text character shown as an engine sprite of its own, so that scripts can
// move, layer, fade and hide characters one by one.
#include <cstdint>
#include <string>

#include "vesperkit/text/char_sprite_property.h"

namespace vesperkit::adv {

struct CharSprite {
    // Character sprites take sprite numbers from here up, above the numbers scripts use.
    static constexpr int32_t kBaseNumber = 2000;

    int32_t base = kBaseNumber;  // the lowest engine sprite number it may take
    std::string text;            // only its first character is shown
    text::CharSpriteProperty look;
    int32_t x = 0, y = 0, z = 0;
    int32_t alpha = 255;
    bool show = true;
    int32_t sprite = -1;  // its engine sprite; -1 for none

    friend bool operator==(const CharSprite& a, const CharSprite& b) {
        return a.base == b.base && a.text == b.text && a.look.tie() == b.look.tie() && a.x == b.x && a.y == b.y &&
               a.z == b.z && a.alpha == b.alpha && a.show == b.show && a.sprite == b.sprite;
    }
};

// The character a text shows: nothing for an empty text, a lead byte (0x81 and above) with the
// byte after it, else the first byte.
std::string first_character(const std::string& text);

}  // namespace vesperkit::adv
