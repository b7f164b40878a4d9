#pragma once
// The text seam in place of GDI fonts: a font made from the fields of a logical font, and text
// output that sets the pixels the characters cover in a mask. Outlines are rendered black and
// white, without hinting and without embedded bitmaps, so the ink is the same on every machine and
// only "covered or not" matters to callers. Text output does no shaping and no kerning: every
// character sits at the pen, which moves by the character's advance.
//
// Faces: "宋体" (GBK bytes CB CE CC E5, also "SimSun") is the serif chain AR PL SungtiL GB, then
// AR PL UMing CN; "黑体" (BA DA CC E5, also "SimHei") and any other name is the sans chain
// WenQuanYi Zen Hei Mono. Each chain ends with the other's faces, so a character one face lacks is
// taken from the next; a character no face has stays blank but still moves the pen.
//
// Fault point: "text.CreateFont".
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::text {

constexpr int kGb2312Charset = 134;
constexpr int kFwNormal = 400;

// LOGFONTA, the fields that matter here. height < 0: the character height (em) in pixels; > 0: the
// cell height (ascent + descent); 0: a default of 16.
struct LogicalFont {
    int height = 0;
    int weight = 0;  // 0: the face's default (normal); from 600 up the outline is emboldened
    bool underline = false;
    bool strike_out = false;
    int charset = kGb2312Charset;
    std::string face;  // bytes in the GBK code page
};

class Font;

// CreateFontIndirectA / DeleteObject. Null when no face of the chain can be loaded.
Font* create_font(const LogicalFont& logical);
void delete_font(Font* font);

// A mask to draw into: 8 bits (ink = 0xFF) or 32 bits per pixel (ink = white, fourth byte left).
struct MaskTarget {
    uint8_t* bits = nullptr;
    int64_t pitch = 0;  // bytes per row
    int width = 0;
    int height = 0;
    int bytes_per_pixel = 1;
};

// TextOutA with a transparent background and a white text colour: the bytes are CP936 (a lead
// byte and its trail byte make one character; a lead byte without a trail byte draws nothing). The
// cell's top is at y; nothing outside the mask is touched. The pen's end, x plus the advances.
int text_out(Font* font, int x, int y, const char* bytes, size_t length, const MaskTarget& target);

// The cell of a font, in pixels: ascent (baseline from the cell's top) and em height.
int font_ascent(Font* font);
int font_em(Font* font);
// The family of the first face that a font draws with, as the font file names it.
std::string font_family(Font* font);

// Tests may stand a font file of their own in for a face name (every face when face is empty);
// an empty path removes the override. Fonts made earlier keep the faces they had.
void override_face(const std::string& face, const std::string& path, int index = 0);

}  // namespace platform::text
