// Arbitrary save data loaded as the character sprites'. Beyond crashes and leaks, it checks that
// no loaded sprite number lies below the characters' base (other than none), and that what loaded
// saves as data that loads as the same character sprites.
#include <cstdlib>

#include "save_ints.h"
#include "vesperkit/adv/char_sprite_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace va = vesperkit::adv;
    const auto loaded = va::decode_char_sprites(save_ints(data, size));
    if (!loaded) return 0;
    for (const auto& slot : *loaded)
        if (slot && slot->sprite != -1 && slot->sprite < va::CharSprite::kBaseNumber) std::abort();
    const std::vector<int32_t> saved = va::encode_char_sprites(*loaded);
    const auto again = va::decode_char_sprites(saved);
    if (!again || *again != *loaded) std::abort();
    return 0;
}
