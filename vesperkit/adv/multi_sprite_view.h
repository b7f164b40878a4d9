#pragma once
// CMultiSpriteViewManager: the screen side of the multi-sprites. One view per handle-table slot
// that holds a record; each view remembers what it last applied to its engine sprites, so an update
// calls the engine only for differences and an unchanged scene costs no engine call at all.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vesperkit/adv/multi_sprite_model.h"
#include "vesperkit/adv/multi_sprite_screen.h"

namespace vesperkit::adv {

// Pictures and placeholders take free numbers from here, text characters from kFirstCharacter.
constexpr int kFirstPicture = 1000;
constexpr int kFirstCharacter = 2000;
// A record that follows message frame f shows only while engine sprite f + kMessageFrameOffset does.
constexpr int kMessageFrameOffset = 100;

struct MultiSpriteView {
    // What was last applied; empty until the first update applies it.
    int32_t type = 0;
    std::optional<int32_t> cg;
    std::optional<int32_t> x, y, origin_mode, z, alpha;
    std::optional<bool> visible;
    std::optional<std::string> text;
    std::optional<text::CharSpriteProperty> look;
    std::optional<int32_t> char_space;

    int picture = -1;      // engine sprite of the CG, -1 for none
    int placeholder = -1;  // engine sprite shown when the CG is missing, -1 for none
    std::vector<int> characters;  // engine sprites of the text, in text order
};

class CMultiSpriteViewManager {
public:
    // Brings the engine sprites in line with the model; true when any engine sprite was changed.
    bool update(const MultiSpriteModel& model, MultiSpriteScreen& screen);
    // Deletes every view and its sprites; the next update makes them afresh.
    void rebuild(MultiSpriteScreen& screen);

    const std::vector<std::optional<MultiSpriteView>>& views() const { return views_; }

private:
    std::vector<std::optional<MultiSpriteView>> views_;
};

// One view against its record (exposed for tests); true on any difference.
bool update_view(MultiSpriteView& view, const MultiSpriteRecord& record, MultiSpriteScreen& screen);
void destroy_view(MultiSpriteView& view, MultiSpriteScreen& screen);

}  // namespace vesperkit::adv
