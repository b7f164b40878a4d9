/*
 * Implements the sprite text operations on a borrowed sprite table, pool and style. Each sprite
 * keeps a pen state and a list of reference-counted glyphs. draw_text splits the bytes into
 * single-byte or lead-plus-trail characters and passes each to draw_character. draw_character keys
 * a glyph from the current style, places it at the pen and advances the pen. copy shares the
 * source's glyph references, scroll replaces glyphs with moved ones that share their surfaces, and
 * clear and back_space release them. Operations that only read or remove use find and never create
 * a sprite; setters use find_or_create.
 */
#include "vesperkit/text/sprite_text.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "vesperkit/text/mask_source.h"

namespace vesperkit::text {
namespace {

// Only characters go into a sprite's glyph list.
CTextSurface* character_of(IInterface* glyph) { return static_cast<CTextSurface*>(glyph); }

// Releases every non-null entry and empties the vector, so the list holds no pointer to a released
// glyph afterwards.
void release_all(std::vector<IInterface*>& glyphs) {
    for (IInterface* g : glyphs)
        if (g) g->Release();
    glyphs.clear();
}

// Turns a face name back into a font number: 1 only for an exact byte match with kFaceSong, and 0
// for null or any other face. This mirrors face_of_font.
int font_of(const char* face) { return face && std::strcmp(face, kFaceSong) == 0 ? 1 : 0; }

}  // namespace

// Reads m[0] through m[12], so the caller must supply 13 members. For example, m[3] = -1 narrows
// to size 65535, and m[0] = 0x1FF narrows to r = 255.
TextDrawProperty text_draw_property(const int32_t* m) {
    auto byte = [](int32_t v) { return int(uint32_t(v) & 0xFF); };
    auto word = [](int32_t v) { return int(uint32_t(v) & 0xFFFF); };
    TextDrawProperty p;
    p.r = byte(m[0]), p.g = byte(m[1]), p.b = byte(m[2]);
    p.size = word(m[3]), p.weight = word(m[4]), p.font = word(m[5]);
    p.edge_left = word(m[6]), p.edge_top = word(m[7]), p.edge_right = word(m[8]), p.edge_bottom = word(m[9]);
    p.edge_r = byte(m[10]), p.edge_g = byte(m[11]), p.edge_b = byte(m[12]);
    return p;
}

int glyph_count(CSprite& sprite) { return int(sprite.glyphs().size()); }

ITextSurface* glyph_at(CSprite& sprite, int index) {
    auto& glyphs = sprite.glyphs();
    if (index < 0 || size_t(index) >= glyphs.size()) return nullptr;
    return character_of(glyphs[size_t(index)]);
}

void draw_character(SpriteText& t, int sprite, char lead, char character, int edge_left, int edge_top,
                    int edge_right, int edge_bottom, int edge_r, int edge_g, int edge_b) {
    // Without a pool or a style no glyph can be keyed or made, so the character is dropped and the
    // pen stays.
    if (!t.pool || !t.style) return;
    GlyphKey key;
    key.lead = int8_t(lead);
    key.character = int8_t(character);
    key.size = t.style->GetSize();
    key.weight = t.style->GetWeight();
    key.underline = t.style->GetUnderline();
    key.strike_out = t.style->GetStrikeOut();
    t.style->GetColor(&key.r, &key.g, &key.b);
    key.font = font_of(t.style->GetFont());
    key.edge_r = edge_r, key.edge_g = edge_g, key.edge_b = edge_b;
    // Negative edge widths become 0 here. Widths above the pool's maximum make the pool refuse the
    // glyph, which also drops the character.
    key.edge_left = std::max(edge_left, 0), key.edge_top = std::max(edge_top, 0);
    key.edge_right = std::max(edge_right, 0), key.edge_bottom = std::max(edge_bottom, 0);

    // Looking up before creating means a sprite enters the table only once a glyph exists. A
    // sprite not yet in the table gets its glyph at (0, 0).
    CSprite* existing = t.table.find(sprite);
    const int pen_x = existing ? existing->text().x : 0;
    const int pen_y = existing ? existing->text().y : 0;
    // The glyph records the pen position before the advance, which is what back_space restores.
    CTextSurface* glyph = CTextSurface::Create(pen_x, pen_y, key, *t.pool);
    if (!glyph) return;
    CSprite* s = t.table.find_or_create(sprite);
    if (!s) {
        glyph->Release();
        return;
    }
    // If storing fails, the glyph's reference is released and the pen is not advanced for a
    // character that was never kept.
    try {
        s->glyphs().push_back(glyph);
    } catch (...) {
        glyph->Release();
        return;
    }
    const int size = t.style->GetSize();
    // A double-byte character advances by the full size and a single-byte one by half. Size 25
    // gives 25 or 12, since the division is integer.
    const int width = lead ? size : size / 2;
    SpriteTextState& pen = s->text();
    // For example, x 100 with width 12 and char_space 2 gives 114, wrapped to 32 bits as the
    // script's int would wrap.
    pen.x = wrapped_sum(int64_t(pen.x) + width, pen.char_space);
    // The line height grows to the tallest character drawn, and new_line uses it for the step
    // down.
    if (pen.line_height < size) pen.line_height = size;
}

// Only size, colour, face and weight are switched and restored. Underline and strike-out stay as
// the style has them and go into each glyph key.
void draw_text(SpriteText& t, int sprite, const char* text, const TextDrawProperty& p) {
    IDrawText2* style = t.style;
    const int saved_size = style->GetSize();
    int saved_r = 0, saved_g = 0, saved_b = 0;
    style->GetColor(&saved_r, &saved_g, &saved_b);
    // The face is copied so the restore does not depend on the pointer GetFont returned. A null
    // face is restored as kFaceHei.
    const std::string saved_face = style->GetFont() ? style->GetFont() : kFaceHei;
    const int saved_weight = style->GetWeight();

    style->SetSize(p.size);
    style->SetColor(p.r, p.g, p.b);
    style->SetFont(face_of_font(p.font));
    style->SetWeight(p.weight);
    for (size_t i = 0; text[i] != 0;) {
        const auto b = static_cast<unsigned char>(text[i]);
        // A lead byte and the byte after it form one character. A single byte is passed with lead
        // 0.
        if (platform::is_lead_byte(b)) {
            if (text[i + 1] == 0) break;  // a lead byte with nothing after it
            draw_character(t, sprite, char(b), text[i + 1], p.edge_left, p.edge_top, p.edge_right, p.edge_bottom,
                           p.edge_r, p.edge_g, p.edge_b);
            i += 2;
        } else {
            draw_character(t, sprite, 0, char(b), p.edge_left, p.edge_top, p.edge_right, p.edge_bottom, p.edge_r,
                           p.edge_g, p.edge_b);
            i += 1;
        }
    }
    style->SetSize(saved_size);
    style->SetColor(saved_r, saved_g, saved_b);
    style->SetFont(saved_face.c_str());
    style->SetWeight(saved_weight);
}

// Releases the glyphs but leaves the pen, home and spacing untouched. Returns false only when the
// sprite is not in the table.
bool clear(SpriteText& t, int sprite) {
    CSprite* s = t.table.find(sprite);
    if (!s) return false;
    release_all(s->glyphs());
    return true;
}

// The destination is created before the source is checked, so a missing source returns false but
// can leave a new, empty destination.
bool copy(SpriteText& t, int destination, int source) {
    if (destination == source) return true;  // emptying first would lose the very glyphs to copy
    CSprite* d = t.table.find_or_create(destination);
    if (!d) return false;
    CSprite* s = t.table.find(source);
    if (!s) return false;
    // References are taken before the destination's old glyphs are released, so glyphs shared by
    // both lists never reach zero in between.
    std::vector<IInterface*> shared;
    shared.reserve(s->glyphs().size());
    for (IInterface* g : s->glyphs()) {
        g->AddRef();
        shared.push_back(g);
    }
    release_all(d->glyphs());
    d->glyphs().swap(shared);
    return true;
}

// The moved list is built in full before the sprite is touched. If any move fails, the partial
// list is released and the sprite keeps its glyphs. The pen itself never moves.
bool scroll(SpriteText& t, int sprite, int dx, int dy) {
    if (dx == 0 && dy == 0) return true;
    CSprite* s = t.table.find(sprite);
    if (!s) return false;
    std::vector<IInterface*> moved;
    moved.reserve(s->glyphs().size());
    for (IInterface* g : s->glyphs()) {
        CTextSurface* m = character_of(g)->MovedBy(dx, dy);
        if (!m) {
            release_all(moved);
            return false;
        }
        moved.push_back(m);
    }
    release_all(s->glyphs());
    s->glyphs().swap(moved);
    return true;
}

// Discards the tallest character seen and starts the line height again at the given value.
bool home(SpriteText& t, int sprite, int line_height) {
    CSprite* s = t.table.find_or_create(sprite);
    if (!s) return false;
    SpriteTextState& pen = s->text();
    pen.x = pen.home_x;
    pen.y = pen.home_y;
    pen.line_height = line_height;
    return true;
}

// The step down is the larger of the tallest character and the given height, plus line_space. For
// example, y 0 with tallest 24, given 16 and line_space 4 gives y 28, and the line height restarts
// at 16.
bool new_line(SpriteText& t, int sprite, int line_height) {
    CSprite* s = t.table.find_or_create(sprite);
    if (!s) return false;
    SpriteTextState& pen = s->text();
    if (pen.line_height < line_height) pen.line_height = line_height;
    pen.x = pen.home_x;
    pen.y = wrapped_sum(int64_t(pen.y) + pen.line_height, pen.line_space);
    pen.line_height = line_height;
    return true;
}

// An empty list counts as success and changes nothing.
bool back_space(SpriteText& t, int sprite) {
    CSprite* s = t.table.find(sprite);
    if (!s) return false;
    auto& glyphs = s->glyphs();
    if (glyphs.empty()) return true;
    CTextSurface* last = character_of(glyphs.back());
    s->text().x = last->GetPenX();
    s->text().y = last->GetPenY();
    // The glyph is popped before Release, so the list never holds a released pointer.
    glyphs.pop_back();
    last->Release();
    return true;
}

bool set_home(SpriteText& t, int sprite, int x, int y) {
    CSprite* s = t.table.find_or_create(sprite);
    if (!s) return false;
    s->text().home_x = x, s->text().home_y = y;
    return true;
}

bool set_position(SpriteText& t, int sprite, int x, int y) {
    CSprite* s = t.table.find_or_create(sprite);
    if (!s) return false;
    s->text().x = x, s->text().y = y;
    return true;
}

bool set_line_space(SpriteText& t, int sprite, int pixels) {
    CSprite* s = t.table.find_or_create(sprite);
    if (!s) return false;
    s->text().line_space = pixels;
    return true;
}

bool set_char_space(SpriteText& t, int sprite, int pixels) {
    CSprite* s = t.table.find_or_create(sprite);
    if (!s) return false;
    s->text().char_space = pixels;
    return true;
}

namespace {
// Reads one pen field through a member pointer. A sprite not in the table gives 0 and is not
// created.
template <class Field>
int read(SpriteText& t, int sprite, Field field) {
    CSprite* s = t.table.find(sprite);
    return s ? s->text().*field : 0;
}
}  // namespace

int home_x(SpriteText& t, int sprite) { return read(t, sprite, &SpriteTextState::home_x); }
int home_y(SpriteText& t, int sprite) { return read(t, sprite, &SpriteTextState::home_y); }
int position_x(SpriteText& t, int sprite) { return read(t, sprite, &SpriteTextState::x); }
int position_y(SpriteText& t, int sprite) { return read(t, sprite, &SpriteTextState::y); }
int line_space(SpriteText& t, int sprite) { return read(t, sprite, &SpriteTextState::line_space); }
int char_space(SpriteText& t, int sprite) { return read(t, sprite, &SpriteTextState::char_space); }

}  // namespace vesperkit::text
