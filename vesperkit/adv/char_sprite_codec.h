#pragma once
// The character sprites' save data, as ints of a script array: "CSM" 0, version 0, the slot count,
// then per slot 0 (empty) or 1 and the record: text, look type and size, colour (r, g, b, a), the
// bold and edge weights as the bits of their 32-bit floats, edge colour (r, g, b, a), X, Y, Z,
// alpha, show (0 or 1), engine sprite number.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vesperkit/adv/char_sprite_manager.h"

namespace vesperkit::adv {

std::vector<int32_t> encode_char_sprites(const CharSpriteSlots& slots);

// The saved slots, or nothing when the data is not such a save: a wrong magic or version, a slot
// flag other than 0 or 1, a colour member outside 0..255, a show flag other than 0 or 1, a string
// without its closing 0, or data that ends early. A stored sprite number below the base number
// (other than -1, none) comes back as -1: a save cannot make character sprites move, fade or delete
// a script's own sprites.
std::optional<CharSpriteSlots> decode_char_sprites(std::span<const int32_t> data);

}  // namespace vesperkit::adv
