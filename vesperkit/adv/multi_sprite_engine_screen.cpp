/*
 * Answers the multi-sprite screen through the engine, and most calls forward to one engine method.
 * make_placeholder creates an opaque box and blends the label's glyphs from the text cache onto
 * it, clipped to the box. set_character puts the look into the engine-wide text property before
 * rendering. refuse formats a message for the error object when there is one.
 */
#include "vesperkit/adv/multi_sprite_engine_screen.h"

#include <algorithm>

#include "vesperkit/adv/multi_sprite_layout.h"
#include "vesperkit/base/error_message.h"
#include "vesperkit/sprites/tarn_engine.h"

namespace vesperkit::adv {

namespace {

// The placeholder: grey-blue, opaque, its label in small white characters.
constexpr int kPlaceholderRed = 128, kPlaceholderGreen = 128, kPlaceholderBlue = 160;
// Serves both as the glyph size and as the height used to centre the pen vertically.
constexpr int kLabelSize = 16;
// The pen starts where the label would be centred if every byte were 8 pixels wide.
constexpr int kLabelByteWidth = 8;

}  // namespace

int EngineScreen::screen_width() { return engine_.screen_width(); }
int EngineScreen::screen_height() { return engine_.screen_height(); }
int EngineScreen::free_number(int first) { return engine_.GetUnuseNum(first); }
bool EngineScreen::set_cg(int sprite, int cg) { return engine_.SetCG(sprite, cg); }

bool EngineScreen::make_placeholder(int sprite, int width, int height, const std::string& label) {
    if (!engine_.Create(sprite, width, height, kPlaceholderRed, kPlaceholderGreen, kPlaceholderBlue, 255))
        return false;
    text::TextSystem* text = engine_.text();
    IGraph3* graph = engine_.graph();
    ISurface* target = engine_.GetSurfaceForWriting(sprite);
    if (!text || !graph || !target) return true;  // the box shows without its label
    text::CharSpriteProperty look;
    look.size = kLabelSize;
    // Computed in 64 bits, so a long label gives a negative start rather than overflowing. Width
    // 100 with a 2-byte label starts at (100 - 16) / 2 = 42; a 20-byte label starts at -30, and
    // its glyphs left of 0 are clipped.
    int64_t pen_x = (int64_t(width) - int64_t(label.size()) * kLabelByteWidth) / 2;
    const int pen_y = (height - kLabelSize) / 2;
    for (const std::string& character : split_characters(label)) {
        ISurface* glyph = text->cache().Get(look, character);
        if (!glyph) continue;
        const int w = glyph->GetWidth(), h = glyph->GetHeight();
        // Only the part inside the box is blended; the graphics library is not asked to clip.
        const int64_t x0 = std::max<int64_t>(pen_x, 0), y0 = std::max(pen_y, 0);
        const int64_t x1 = std::min<int64_t>(pen_x + w, width), y1 = std::min<int64_t>(int64_t(pen_y) + h, height);
        // With pen_x -5 and a 16-pixel glyph, x0 is 0, and the blend takes source column 5 onward,
        // 11 pixels wide.
        if (x0 < x1 && y0 < y1)
            graph->BlendAlphaMap(target, int(x0), int(y0), glyph, int(x0 - pen_x), int(y0 - pen_y), int(x1 - x0),
                                 int(y1 - y0));
        // The pen moves by the glyph's real width, not the 8 pixels assumed for centring.
        pen_x += w;
        // Released whether or not any of it was drawn.
        glyph->Release();
    }
    return true;
}

bool EngineScreen::set_character(int sprite, const text::CharSpriteProperty& look, const std::string& character) {
    text::TextSystem* text = engine_.text();
    if (!text) return false;
    // SetTextSprite is given no look, so the look goes into the engine-wide property first.
    text->property() = look;
    if (text->SetTextSprite(engine_.sprites().scene(), sprite, character)) return true;
    // The sprite still holds its number, so the next character does not take it.
    engine_.sprites().scene().find_or_create(sprite);
    return false;
}

int EngineScreen::width(int sprite) { return engine_.GetWidth(sprite); }
int EngineScreen::height(int sprite) { return engine_.GetHeight(sprite); }
void EngineScreen::set_pos(int sprite, int x, int y) { engine_.SetPos(sprite, x, y); }
void EngineScreen::set_z(int sprite, int z) { engine_.SetZ(sprite, z); }
void EngineScreen::set_blend_rate(int sprite, int rate) { engine_.SetBlendRate(sprite, rate); }
void EngineScreen::set_show(int sprite, bool show) { engine_.SetShow(sprite, show); }
bool EngineScreen::get_show(int sprite) { return engine_.GetShow(sprite); }
void EngineScreen::delete_sprite(int sprite) { engine_.Delete(sprite); }

void EngineScreen::refuse(Refusal what, int sprite, int a, int b) {
    // Without an error object, refusals are dropped. a and b are x and y for SetPos; SetZ and
    // SetBlendRate use only a.
    if (!errors_) return;
    switch (what) {
        case Refusal::kSetPos: errors_->Open("SP_SetPos\nnSP=%d\nx=%d\ny=%d\n", sprite, a, b); return;
        case Refusal::kSetZ: errors_->Open("SP_SetZ\nnSP=%d\nnZ=%d\n", sprite, a); return;
        case Refusal::kSetBlendRate: errors_->Open("SP_SetBlendRate\nnSP=%d\nnBlendRate=%d", sprite, a); return;
    }
}

}  // namespace vesperkit::adv
