#pragma once
// The multi-sprite view's screen on the engine facade: its sprite table, CG loading, text-sprite
// cache and 2-D graphics, with refusals reported through the error-message object.
#include "vesperkit/adv/multi_sprite_screen.h"

class CTarnEngine;
class CErrorMessage;

namespace vesperkit::adv {

class EngineScreen final : public MultiSpriteScreen {
public:
    // Both are borrowed for the duration of one export.
    EngineScreen(CTarnEngine& engine, CErrorMessage* errors) : engine_(engine), errors_(errors) {}

    int screen_width() override;
    int screen_height() override;
    int free_number(int first) override;
    bool set_cg(int sprite, int cg) override;
    bool make_placeholder(int sprite, int width, int height, const std::string& label) override;
    bool set_character(int sprite, const text::CharSpriteProperty& look, const std::string& character) override;
    int width(int sprite) override;
    int height(int sprite) override;
    void set_pos(int sprite, int x, int y) override;
    void set_z(int sprite, int z) override;
    void set_blend_rate(int sprite, int rate) override;
    void set_show(int sprite, bool show) override;
    bool get_show(int sprite) override;
    void delete_sprite(int sprite) override;
    void refuse(Refusal what, int sprite, int a, int b) override;

private:
    CTarnEngine& engine_;
    CErrorMessage* errors_;
};

}  // namespace vesperkit::adv
