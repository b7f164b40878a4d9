#include "platform/text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "platform/faults.h"

namespace platform::text {
namespace {

// The serif face's name as the scripts' GBK bytes spell it; every other name is the sans face.
constexpr const char* kFaceSong = "\xCB\xCE\xCC\xE5";

constexpr const char* kFontFolder = "/usr/share/fonts";

struct FaceChoice {
    const char* family;  // as fontconfig must answer it
};
constexpr FaceChoice kSerifChain[] = {{"AR PL SungtiL GB"}, {"AR PL UMing CN"}, {"WenQuanYi Zen Hei Mono"}};
constexpr FaceChoice kSansChain[] = {{"WenQuanYi Zen Hei Mono"}, {"AR PL SungtiL GB"}, {"AR PL UMing CN"}};

struct LoadedFace {
    FT_Face face = nullptr;
    int pixel_size = 0;  // the size last set on the face
};

// Everything the layer shares: FreeType, fontconfig's answers and the loaded faces. Fonts share
// faces, so a face's size is set again whenever a font of another size draws with it. Calls come
// from one thread at a time; the lock keeps the tables whole if they do not.
struct Library {
    std::mutex mutex;
    FT_Library ft = nullptr;
    // A fontconfig configuration of our own over the system's font folder, held for the life of
    // the process. The system configuration files are not read: parsing them loses memory inside
    // fontconfig, which every leak check would report, and none of their rules is wanted here
    // (a face counts only when its family is the one asked for).
    FcConfig* fontconfig = nullptr;
    std::map<std::pair<std::string, int>, LoadedFace> faces;  // by file and face index
    std::map<std::string, std::pair<std::string, int>> resolved;  // family -> file, index ("" none)
    std::map<std::string, std::pair<std::string, int>> overrides;  // face name -> file, index

    Library() {
        if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
        fontconfig = FcConfigCreate();
        if (fontconfig && !FcConfigAppFontAddDir(fontconfig, reinterpret_cast<const FcChar8*>(kFontFolder))) {
            FcConfigDestroy(fontconfig);
            fontconfig = nullptr;
        }
    }
};

Library& library() {
    static auto* l = new Library;  // faces stay loaded for the life of the process
    return *l;
}

LoadedFace* load_face(Library& l, const std::string& path, int index) {
    auto key = std::make_pair(path, index);
    auto it = l.faces.find(key);
    if (it != l.faces.end()) return &it->second;
    FT_Face face = nullptr;
    if (!l.ft || FT_New_Face(l.ft, path.c_str(), index, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    return &l.faces.emplace(key, LoadedFace{face, 0}).first->second;
}

// fontconfig always answers with something; only a face whose family is the one asked for counts.
std::pair<std::string, int> resolve_family(Library& l, const char* family) {
    auto it = l.resolved.find(family);
    if (it != l.resolved.end()) return it->second;
    std::pair<std::string, int> found{"", 0};
    if (l.fontconfig) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcConfigSubstitute(l.fontconfig, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(l.fontconfig, pattern, &result);
        if (match) {
            bool family_matches = false;
            FcChar8* name = nullptr;
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
                if (std::strcmp(reinterpret_cast<const char*>(name), family) == 0) family_matches = true;
            FcChar8* file = nullptr;
            int index = 0;
            if (family_matches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                found = {reinterpret_cast<const char*>(file), index};
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    l.resolved.emplace(family, found);
    return found;
}

bool is_serif(const std::string& face) { return face == kFaceSong || face == "SimSun"; }

int round_to_int(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

class Font {
public:
    LogicalFont logical;
    std::vector<LoadedFace*> chain;
    int em = 16;       // pixels
    int ascent = 14;   // pixels from the cell's top to the baseline
    bool bold = false;
    int underline_offset = 0, underline_thickness = 1;  // below the baseline
    int strike_offset = 0, strike_thickness = 1;        // above the baseline
};

Font* create_font(const LogicalFont& logical) {
    if (should_fail("text.CreateFont")) return nullptr;
    Library& l = library();
    std::lock_guard lock(l.mutex);
    auto font = std::unique_ptr<Font>(new (std::nothrow) Font);
    if (!font) return nullptr;
    font->logical = logical;

    auto over = l.overrides.find(logical.face);
    if (over == l.overrides.end()) over = l.overrides.find("");
    if (over != l.overrides.end()) {
        if (LoadedFace* f = load_face(l, over->second.first, over->second.second)) font->chain.push_back(f);
    } else {
        const bool serif = is_serif(logical.face);
        for (const FaceChoice& choice : serif ? std::span(kSerifChain) : std::span(kSansChain)) {
            auto [path, index] = resolve_family(l, choice.family);
            if (path.empty()) continue;
            if (LoadedFace* f = load_face(l, path, index)) font->chain.push_back(f);
        }
    }
    if (font->chain.empty()) return nullptr;

    FT_Face primary = font->chain.front()->face;
    const double upem = primary->units_per_EM ? primary->units_per_EM : 1000;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(primary, FT_SFNT_OS2));
    const bool win_metrics_are_em = os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent == upem;

    if (logical.height < 0)
        font->em = logical.height == INT32_MIN ? INT32_MAX : -logical.height;
    else if (logical.height > 0) {
        // A cell height: the em is the part of it that the font's ascent and descent leave.
        const double cell = os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0
                                ? double(os2->usWinAscent) + os2->usWinDescent
                                : upem;
        font->em = std::max(1, round_to_int(logical.height * upem / cell));
    }
    // Far beyond any mask a caller can hold; keeps FreeType's 26.6 sizes in range.
    font->em = std::min(font->em, 8192);
    font->ascent = win_metrics_are_em ? round_to_int(os2->usWinAscent * font->em / upem) : round_to_int(0.88 * font->em);
    font->bold = logical.weight >= 600;

    const double scale = font->em / upem;
    const int min_line = std::max(1, font->em / 32);
    if (primary->underline_thickness > 0) {
        font->underline_offset = round_to_int(-primary->underline_position * scale);
        font->underline_thickness = std::max(min_line, round_to_int(primary->underline_thickness * scale));
    } else {
        font->underline_offset = std::max(1, font->em / 10);
        font->underline_thickness = min_line;
    }
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        font->strike_offset = round_to_int(os2->yStrikeoutPosition * scale);
        font->strike_thickness = std::max(min_line, round_to_int(os2->yStrikeoutSize * scale));
    } else {
        font->strike_offset = round_to_int(font->em * 0.3);
        font->strike_thickness = min_line;
    }
    return font.release();
}

void delete_font(Font* font) { delete font; }

int font_ascent(Font* font) { return font ? font->ascent : 0; }
int font_em(Font* font) { return font ? font->em : 0; }

std::string font_family(Font* font) {
    if (!font || font->chain.empty() || !font->chain.front()->face->family_name) return "";
    return font->chain.front()->face->family_name;
}

void override_face(const std::string& face, const std::string& path, int index) {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    if (path.empty())
        l.overrides.erase(face);
    else
        l.overrides[face] = {path, index};
}

namespace {

void set_ink(const MaskTarget& t, int64_t x, int64_t y) {
    uint8_t* p = t.bits + y * t.pitch + x * t.bytes_per_pixel;
    if (t.bytes_per_pixel == 1) {
        *p = 0xFF;
    } else {
        p[0] = p[1] = p[2] = 0xFF;
    }
}

// A filled rectangle of ink, clipped to the mask.
void fill_ink(const MaskTarget& t, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    x0 = std::max<int64_t>(x0, 0), y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, t.width), y1 = std::min<int64_t>(y1, t.height);
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x) set_ink(t, x, y);
}

// One character at the pen; its advance in pixels.
int draw_character(Font& font, char32_t code, bool wide, int64_t pen_x, int64_t top, const MaskTarget& t) {
    const int blank_advance = wide ? font.em : font.em / 2;
    if (code == 0) return blank_advance;
    for (LoadedFace* loaded : font.chain) {
        FT_Face face = loaded->face;
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0) continue;
        if (loaded->pixel_size != font.em) {
            if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(font.em)) != 0) continue;
            loaded->pixel_size = font.em;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING | FT_LOAD_TARGET_MONO) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        const int advance = int((slot->advance.x + 32) >> 6);
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return advance;
        if (font.bold) FT_Outline_Embolden(&slot->outline, FT_Pos(font.em) * 64 / 24);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return advance;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int64_t left = pen_x + slot->bitmap_left;
        const int64_t y0 = top + font.ascent - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int64_t y = y0 + row;
            if (y < 0 || y >= t.height) continue;
            const unsigned char* bits = bitmap.buffer + int64_t(row) * bitmap.pitch;
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int64_t x = left + col;
                if (x < 0 || x >= t.width) continue;
                if (bits[col >> 3] & (0x80 >> (col & 7))) set_ink(t, x, y);
            }
        }
        return advance;
    }
    return blank_advance;
}

}  // namespace

int text_out(Font* font, int x, int y, const char* bytes, size_t length, const MaskTarget& target) {
    if (!font || !bytes || !target.bits || target.width <= 0 || target.height <= 0) return x;
    if (target.bytes_per_pixel != 1 && target.bytes_per_pixel != 4) return x;
    Library& l = library();
    std::lock_guard lock(l.mutex);
    int64_t pen = x;
    for (size_t i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (is_lead_byte(kCodePageGbk, b)) {
            if (i + 1 >= length) break;  // a lead byte without its trail byte draws nothing
            const auto trail = static_cast<unsigned char>(bytes[++i]);
            pen += draw_character(*font, decode_cp936(b, trail), true, pen, y, target);
        } else {
            pen += draw_character(*font, decode_cp936(0, b), false, pen, y, target);
        }
    }
    const int64_t baseline = int64_t(y) + font->ascent;
    if (font->logical.underline) {
        const int64_t top = baseline + font->underline_offset - font->underline_thickness / 2;
        fill_ink(target, x, top, pen, top + font->underline_thickness);
    }
    if (font->logical.strike_out) {
        const int64_t top = baseline - font->strike_offset - font->strike_thickness / 2;
        fill_ink(target, x, top, pen, top + font->strike_thickness);
    }
    return static_cast<int>(std::clamp<int64_t>(pen, INT32_MIN, INT32_MAX));
}

}  // namespace platform::text
