#pragma once
// Text typed into sprites: the pen of each sprite and its list of drawn characters, edited on a
// sprite table. The glyphs come from the pool; the style of the next character from the text
// style object.
#include <cstdint>

#include "interfaces/draw_text.h"
#include "interfaces/text_surface.h"
#include "vesperkit/sprites/sprite_table.h"
#include "vesperkit/text/text_surface_pool.h"

namespace vesperkit::text {

// The members of the structure a script passes to SP_TextDraw, already narrowed.
struct TextDrawProperty {
    int r = 0, g = 0, b = 0;  // 8 bits each
    int size = 0;              // 16 bits, unsigned
    int weight = 0;
    int font = 0;  // 1: serif
    int edge_left = 0, edge_top = 0, edge_right = 0, edge_bottom = 0;
    int edge_r = 0, edge_g = 0, edge_b = 0;
};
constexpr int kTextDrawPropertyMembers = 13;
// Reads the 13 members, each narrowed to its 8 or 16 bits (16-bit values unsigned).
TextDrawProperty text_draw_property(const int32_t* members);

// What the operations work with, borrowed.
struct SpriteText {
    CSpriteTable& table;
    CTextSurfacePool* pool;
    IDrawText2* style;
};

// A sprite's drawn characters.
int glyph_count(CSprite& sprite);
ITextSurface* glyph_at(CSprite& sprite, int index);  // null outside 0..count−1

// One character at the sprite's pen in the current style, the pen moved on. A character without a
// glyph (no font, no memory, a size the pool refuses) is dropped and the pen stays. Negative edge
// widths count as 0.
void draw_character(SpriteText& t, int sprite, char lead, char character, int edge_left, int edge_top,
                    int edge_right, int edge_bottom, int edge_r, int edge_g, int edge_b);
// The whole zero-terminated text in the property's look; the style is restored afterwards. Lead
// bytes follow the process's code page; a lead byte with nothing after it draws nothing.
void draw_text(SpriteText& t, int sprite, const char* text, const TextDrawProperty& property);

bool clear(SpriteText& t, int sprite);
// The destination's characters become the source's (shared); false without a source. A sprite
// copied onto itself keeps its text.
bool copy(SpriteText& t, int destination, int source);
// Moves the sprite's characters; they become the sprite's own, so a copy in another sprite or in
// the kept previous view stays where it was.
bool scroll(SpriteText& t, int sprite, int dx, int dy);
bool home(SpriteText& t, int sprite, int line_height);
bool new_line(SpriteText& t, int sprite, int line_height);
bool back_space(SpriteText& t, int sprite);
bool set_home(SpriteText& t, int sprite, int x, int y);
bool set_position(SpriteText& t, int sprite, int x, int y);
bool set_line_space(SpriteText& t, int sprite, int pixels);
bool set_char_space(SpriteText& t, int sprite, int pixels);
// Getters answer 0 for a missing sprite.
int home_x(SpriteText& t, int sprite);
int home_y(SpriteText& t, int sprite);
int position_x(SpriteText& t, int sprite);
int position_y(SpriteText& t, int sprite);
int line_space(SpriteText& t, int sprite);
int char_space(SpriteText& t, int sprite);

// a + b in 64 bits, wrapped to 32 as the script's int would wrap.
inline int wrapped_sum(int64_t a, int64_t b) { return int(uint32_t(uint64_t(a + b))); }

}  // namespace vesperkit::text
