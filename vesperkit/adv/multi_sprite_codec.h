#pragma once
// The multi-sprite save data: the model as a little-endian byte stream that begins "MST" and a 0
// byte, padded to whole 32-bit ints. Moves are not saved; the views are rebuilt after a load.
#include <cstdint>
#include <span>
#include <vector>

#include "vesperkit/adv/multi_sprite_model.h"

namespace vesperkit::adv {

enum class MultiSpriteDecodeStatus {
    kOk,
    kMagicWrong,
    kVersionUnsupported,
    kDataTruncated,      // a count or field runs past the end, or a string has no end
    kFlagInvalid,        // a truth value or slot flag other than 0 and 1
    kHandleCountMismatch,  // a type's handles do not match its numbers
    kNumberInvalid,      // below 1, or twice in one type
    kHandleInvalid,      // outside the table, to an empty slot, or a slot named twice
};

std::vector<uint8_t> encode_multi_sprites(const MultiSpriteModel& model);

// Decodes into out only when the whole stream is sound; out is untouched otherwise. Bytes after
// the last slot (the padding) are not read.
MultiSpriteDecodeStatus decode_multi_sprites(std::span<const uint8_t> bytes, MultiSpriteModel& out);

}  // namespace vesperkit::adv
