#pragma once
// What the multi-sprite view needs of the sprite engine: free numbers, images, placement and
// deletion of ordinary sprites. The engine answers through its facade; tests count the calls.
#include <cstdint>
#include <string>

#include "vesperkit/text/char_sprite_property.h"

namespace vesperkit::adv {

// Engine calls the view declines to make, reported with the sprite setters' own messages.
enum class Refusal { kSetPos, kSetZ, kSetBlendRate };

class MultiSpriteScreen {
public:
    virtual ~MultiSpriteScreen() = default;

    virtual int screen_width() = 0;
    virtual int screen_height() = 0;
    // The lowest unused sprite number at or above first.
    virtual int free_number(int first) = 0;
    // Shows the CG in the sprite (made when absent); false when the CG cannot be had.
    virtual bool set_cg(int sprite, int cg) = 0;
    // A width × height sprite in the placeholder colour with the label drawn across its middle.
    virtual bool make_placeholder(int sprite, int width, int height, const std::string& label) = 0;
    // The character rendered in the look as the sprite's image (made when absent). The look
    // becomes the engine-wide text-sprite look. False leaves the sprite without an image.
    virtual bool set_character(int sprite, const text::CharSpriteProperty& look, const std::string& character) = 0;
    virtual int width(int sprite) = 0;
    virtual int height(int sprite) = 0;
    virtual void set_pos(int sprite, int x, int y) = 0;
    virtual void set_z(int sprite, int z) = 0;
    virtual void set_blend_rate(int sprite, int rate) = 0;
    virtual void set_show(int sprite, bool show) = 0;
    virtual bool get_show(int sprite) = 0;
    virtual void delete_sprite(int sprite) = 0;
    // The setter's message for a call not made: (sprite, x, y), (sprite, z) or (sprite, rate).
    virtual void refuse(Refusal what, int sprite, int a, int b) = 0;
};

}  // namespace vesperkit::adv
