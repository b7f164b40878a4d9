// The facade's text operations: typed text on the scene's sprites, through the text system.
#include "vesperkit/sprites/tarn_engine.h"
#include "vesperkit/text/text_system.h"

namespace vt = vesperkit::text;

// Binds the text system to the current scene. text_ must be non-null, which on_text checks before
// calling this.
vt::SpriteText CTarnEngine::scene_text() { return text_->on(sprites_.scene()); }

namespace {
// Every operation answers its failure value while there is no text system (before Init).
template <class Result, class Op>
Result on_text(CTarnEngine& engine, Result failure, Op op) {
    // Each operation's own failure value, false or 0, comes back unchanged here, so a 0 from a
    // getter cannot tell "no text system" from a real 0.
    if (!engine.text()) return failure;
    // A fresh binding is made per call, so it always sees the scene as it is now.
    vt::SpriteText t = engine.scene_text();
    return op(t);
}
}  // namespace

void CTarnEngine::DrawChar(int sprite, int lead_byte, int byte, int edge_left, int edge_top, int edge_right,
                           int edge_bottom, int edge_r, int edge_g, int edge_b) {
    // The lambda's 0 only gives on_text a result type; DrawChar discards it.
    on_text(*this, 0, [&](vt::SpriteText& t) {
        // Only the low byte of each int is kept by the char conversion; with 8-bit chars 0x182
        // becomes 0x82.
        vt::draw_character(t, sprite, char(lead_byte), char(byte), edge_left, edge_top, edge_right, edge_bottom,
                           edge_r, edge_g, edge_b);
        return 0;
    });
}

bool CTarnEngine::TextClear(int sprite) {
    return on_text(*this, false, [&](vt::SpriteText& t) { return vt::clear(t, sprite); });
}
// Destination comes first, as in CreateCopy.
bool CTarnEngine::TextCopy(int destination, int source) {
    return on_text(*this, false, [&](vt::SpriteText& t) { return vt::copy(t, destination, source); });
}
bool CTarnEngine::TextScroll(int sprite, int dx, int dy) {
    return on_text(*this, false, [&](vt::SpriteText& t) { return vt::scroll(t, sprite, dx, dy); });
}
bool CTarnEngine::TextHome(int sprite, int text_size) {
    return on_text(*this, false, [&](vt::SpriteText& t) { return vt::home(t, sprite, text_size); });
}
bool CTarnEngine::TextNewLine(int sprite, int text_size) {
    return on_text(*this, false, [&](vt::SpriteText& t) { return vt::new_line(t, sprite, text_size); });
}
bool CTarnEngine::TextBackSpace(int sprite) {
    return on_text(*this, false, [&](vt::SpriteText& t) { return vt::back_space(t, sprite); });
}
bool CTarnEngine::SetTextHome(int sprite, int x, int y) {
    return on_text(*this, false, [&](vt::SpriteText& t) { return vt::set_home(t, sprite, x, y); });
}
// 0 both without a text system and for whatever home_x answers for the sprite.
int CTarnEngine::GetTextHomeX(int sprite) {
    return on_text(*this, 0, [&](vt::SpriteText& t) { return vt::home_x(t, sprite); });
}
int CTarnEngine::GetTextHomeY(int sprite) {
    return on_text(*this, 0, [&](vt::SpriteText& t) { return vt::home_y(t, sprite); });
}
bool CTarnEngine::SetTextPos(int sprite, int x, int y) {
    return on_text(*this, false, [&](vt::SpriteText& t) { return vt::set_position(t, sprite, x, y); });
}
int CTarnEngine::GetTextPosX(int sprite) {
    return on_text(*this, 0, [&](vt::SpriteText& t) { return vt::position_x(t, sprite); });
}
int CTarnEngine::GetTextPosY(int sprite) {
    return on_text(*this, 0, [&](vt::SpriteText& t) { return vt::position_y(t, sprite); });
}
bool CTarnEngine::SetTextLineSpace(int sprite, int pixels) {
    return on_text(*this, false, [&](vt::SpriteText& t) { return vt::set_line_space(t, sprite, pixels); });
}
bool CTarnEngine::SetTextCharSpace(int sprite, int pixels) {
    return on_text(*this, false, [&](vt::SpriteText& t) { return vt::set_char_space(t, sprite, pixels); });
}
int CTarnEngine::GetTextLineSpace(int sprite) {
    return on_text(*this, 0, [&](vt::SpriteText& t) { return vt::line_space(t, sprite); });
}
int CTarnEngine::GetTextCharSpace(int sprite) {
    return on_text(*this, 0, [&](vt::SpriteText& t) { return vt::char_space(t, sprite); });
}

// Reads the sprite's record directly rather than through on_text, so it works without a text
// system. It answers 0 for a sprite not in the table.
int CTarnEngine::GetTextSurfaceCount(int sprite) {
    CSprite* s = find(sprite);
    return s ? vt::glyph_count(*s) : 0;
}

// Like the count, it bypasses the text system and answers nullptr for an absent sprite; how an
// index is checked is left to glyph_at.
ITextSurface* CTarnEngine::GetTextSurface(int sprite, int index) {
    CSprite* s = find(sprite);
    return s ? vt::glyph_at(*s, index) : nullptr;
}
