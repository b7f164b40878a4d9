// Arbitrary bytes decoded as multi-sprite save data. Beyond crashes and leaks, it checks that a
// refused stream leaves the target alone, that an accepted model encodes and decodes to itself,
// and that the view lays out whatever the data holds without undefined arithmetic.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "vesperkit/adv/counting_screen.h"
#include "vesperkit/adv/multi_sprite_codec.h"
#include "vesperkit/adv/multi_sprite_view.h"

using namespace vesperkit::adv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MultiSpriteModel model;
    const MultiSpriteModel untouched = model;
    if (decode_multi_sprites(std::span(data, size), model) != MultiSpriteDecodeStatus::kOk) {
        if (!(model == untouched)) std::abort();
        return 0;
    }
    const std::vector<uint8_t> saved = encode_multi_sprites(model);
    MultiSpriteModel again;
    if (decode_multi_sprites(saved, again) != MultiSpriteDecodeStatus::kOk || !(again == model)) std::abort();
    if (encode_multi_sprites(again) != saved) std::abort();

    // Texts longer than a screen's worth of characters only repeat the same arithmetic.
    for (auto& slot : model.slots)
        if (slot && slot->text.size() > 256) slot->text.resize(256);
    test_support::CountingScreen screen;
    CMultiSpriteViewManager view;
    view.update(model, screen);
    if (view.update(model, screen)) std::abort();  // nothing changed: nothing to do
    view.rebuild(screen);
    if (!screen.sprites.empty()) std::abort();
    return 0;
}
