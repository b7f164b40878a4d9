#pragma once
// The character sprites by handle: a table of slots, each empty or holding one CharSprite. A new
// handle is the lowest empty slot, or a new one at the end. Handles outside the table or on an
// empty slot do nothing and read as the initial values.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vesperkit/adv/char_sprite.h"
#include "vesperkit/adv/char_sprite_stage.h"

namespace vesperkit::adv {

using CharSpriteSlots = std::vector<std::optional<CharSprite>>;

class CharSpriteManager {
public:
    int create_handle();
    // Deletes the engine sprite and empties the slot; false for an invalid or empty handle.
    bool release_handle(CharSpriteStage& stage, int handle);
    // Releases every character sprite and empties the table.
    void clear(CharSpriteStage& stage);

    // Renders the first character of `text` in `look` into the engine sprite (taking a free number
    // at or above the base when there is none) and applies position, Z, alpha and visibility; does
    // nothing when text and look are the ones it shows already.
    void set_char(CharSpriteStage& stage, int handle, const std::string& text, const text::CharSpriteProperty& look);
    // Each stores a changed value and applies it to the engine sprite when there is one.
    void set_pos(CharSpriteStage& stage, int handle, int x, int y);
    void set_z(CharSpriteStage& stage, int handle, int z);
    void set_alpha(CharSpriteStage& stage, int handle, int alpha);
    void set_show(CharSpriteStage& stage, int handle, bool show);
    // Deletes the engine sprite and resets every field; the handle stays valid.
    void release(CharSpriteStage& stage, int handle);
    // Makes every character sprite's engine sprite afresh, on new numbers, after the sprite table
    // was reset (the old numbers are forgotten, not deleted).
    void rebuild(CharSpriteStage& stage);

    std::string text(int handle) const;
    int alpha(int handle) const;
    const CharSprite* find(int handle) const;

    const CharSpriteSlots& slots() const { return slots_; }
    // Takes loaded slots whole, after releasing every character sprite. No engine sprite of the
    // loaded ones is touched; rebuild makes them.
    void replace(CharSpriteStage& stage, CharSpriteSlots slots);

private:
    CharSprite* at(int handle);

    CharSpriteSlots slots_;
};

}  // namespace vesperkit::adv
