#pragma once
// What character sprites ask of the engine: its sprite table and the text-sprite renderer. The
// facade answers it for the scene's table; tests count the calls.
#include <string>

#include "vesperkit/text/char_sprite_property.h"

namespace vesperkit::adv {

class CharSpriteStage {
public:
    virtual ~CharSpriteStage() = default;
    virtual int free_number(int first) = 0;  // the lowest unused sprite number at or above first
    // Puts the look into the engine-wide text-sprite look (which keeps it) and gives the sprite,
    // made when absent, the character's image.
    virtual void render(int sprite, const text::CharSpriteProperty& look, const std::string& character) = 0;
    virtual void set_pos(int sprite, int x, int y) = 0;
    virtual void set_z(int sprite, int z) = 0;
    virtual void set_blend_rate(int sprite, int alpha) = 0;
    virtual void set_show(int sprite, bool show) = 0;
    virtual void remove(int sprite) = 0;
};

}  // namespace vesperkit::adv
