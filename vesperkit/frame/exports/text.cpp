// Exports of typed text and text sprites. Guards run first; a refused call reports its message,
// changes nothing and answers 0. Without a started root every export answers 0 or does nothing.
#include <string>

#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"
#include "vesperkit/text/text_system.h"

using vesperkit::frame::with_started_root;
namespace vt = vesperkit::text;

namespace {

// The arguments go to Open in printf style; the constant 0 lets callers use it in the same
// conditional expression as truth(...).
template <class... Args>
int refuse(CTARN& root, const char* format, Args... args) {
    root.error_message()->Open(format, args...);
    return 0;
}

// op on the typed-text operations of the started engine's scene; failure before Init.
template <class Result, class Op>
Result with_text(Result failure, Op op) {
    // The SpriteText is obtained from scene_text afresh for each call and handed to op by
    // reference.
    return with_started_root(failure, [&](CTARN& root) {
        vt::SpriteText t = root.engine()->scene_text();
        return op(root, t);
    });
}

// Setters change whatever CharSpriteProperty the engine's text()->property() yields; without a
// started root nothing happens.
template <class Op>
void with_look(Op op) {
    with_started_root([&](CTARN& root) { op(root.engine()->text()->property()); });
}

// This turns the bool results of the text operations into the 1 or 0 the exports answer.
int truth(bool b) { return b ? 1 : 0; }

// Both refusals in SP_TextDraw share this format; size prints 0 when the text or the property was
// missing.
constexpr const char* kTextDrawMessage = "SP_TextDraw\n%s\nsize=%d\n";

// The property's 13 int members, or null when the structure cannot be one.
const int32_t* property_members(IPage* property) {
    // Extra members beyond kTextDrawPropertyMembers are allowed, but each of the leading ones must
    // be a script int.
    if (!property || property->GetNumof() < vt::kTextDrawPropertyMembers) return nullptr;
    for (int i = 0; i < vt::kTextDrawPropertyMembers; ++i)
        if (property->GetType(i) != kScriptInt) return nullptr;
    // The address of member 0 is read as the start of the run of int32 members.
    return static_cast<const int32_t*>(property->GetMember(0));
}

}  // namespace

int SP_TextDraw(int nSP, IString* text, IPage* property) {
    return with_started_root(0, [&](CTARN& root) {
        const char* bytes = text ? text->Get() : nullptr;
        const int32_t* members = property_members(property);
        // A missing text prints as an empty string, so the format never receives a null %s.
        if (!bytes || !members) return refuse(root, kTextDrawMessage, bytes ? bytes : "", 0);
        const vt::TextDrawProperty look = vt::text_draw_property(members);
        // Sizes and outlines beyond what the glyph pool renders are refused like size 0: four times
        // a 16-bit size would ask for gigabytes of work layers.
        const bool edges_ok = look.edge_left <= vt::kMaxEdgeWidth && look.edge_top <= vt::kMaxEdgeWidth &&
                              look.edge_right <= vt::kMaxEdgeWidth && look.edge_bottom <= vt::kMaxEdgeWidth;
        // For example, size 0 or a size above kMaxGlyphSize is refused, as is any edge above
        // kMaxEdgeWidth.
        if (look.size < 1 || look.size > vt::kMaxGlyphSize || !edges_ok)
            return refuse(root, kTextDrawMessage, bytes, look.size);
        // The scene text is fetched only after every check has passed.
        vt::SpriteText t = root.engine()->scene_text();
        vt::draw_text(t, nSP, bytes, look);
        // After drawing, the export answers 1; no result from draw_text is inspected.
        return 1;
    });
}

int SP_TextClear(int nSP) {
    return with_text(0, [&](CTARN& root, vt::SpriteText& t) {
        // Numbers below 1 are refused; otherwise clear's bool becomes 1 or 0.
        return nSP < 1 ? refuse(root, "SP_TextClear\nnSP=%d\n", nSP) : truth(vt::clear(t, nSP));
    });
}

int SP_TextHome(int nSP, int nTextSize) {
    return with_text(0, [&](CTARN& root, vt::SpriteText& t) {
        return nSP < 1 ? refuse(root, "SP_TextHome\nnSP=%d\nnTextSize=%d\n", nSP, nTextSize)
                       : truth(vt::home(t, nSP, nTextSize));
    });
}

int SP_TextNewLine(int nSP, int nTextSize) {
    return with_text(0, [&](CTARN& root, vt::SpriteText& t) {
        return nSP < 1 ? refuse(root, "SP_TextNewLine\nnSP=%d\nnTextSize=%d\n", nSP, nTextSize)
                       : truth(vt::new_line(t, nSP, nTextSize));
    });
}

int SP_TextBackSpace(int nSP) {
    // There is no nSP guard, so numbers below 1 go straight to back_space.
    return with_text(0, [&](CTARN&, vt::SpriteText& t) { return truth(vt::back_space(t, nSP)); });
}

int SP_TextScroll(int nSP, int dx, int dy) {
    // scroll is also called without a guard on nSP.
    return with_text(0, [&](CTARN&, vt::SpriteText& t) { return truth(vt::scroll(t, nSP, dx, dy)); });
}

int SP_TextCopy(int nDestSP, int nSrcSP) {
    return with_text(0, [&](CTARN&, vt::SpriteText& t) { return truth(vt::copy(t, nDestSP, nSrcSP)); });
}

int SP_SetTextHome(int nSP, int nX, int nY) {
    return with_text(0, [&](CTARN& root, vt::SpriteText& t) {
        return nSP < 1 ? refuse(root, "SP_SetTextHome\nnSP=%d\nnX=%d\nnY=%d\n", nSP, nX, nY)
                       : truth(vt::set_home(t, nSP, nX, nY));
    });
}

int SP_SetTextPos(int nSP, int nX, int nY) {
    // Unlike SP_SetTextHome, this has no nSP guard.
    return with_text(0, [&](CTARN&, vt::SpriteText& t) { return truth(vt::set_position(t, nSP, nX, nY)); });
}

int SP_SetTextLineSpace(int nSP, int pixel) {
    return with_text(0, [&](CTARN& root, vt::SpriteText& t) {
        return nSP < 1 ? refuse(root, "SP_SetTextLineSpace\nnSP=%d\npixel=%d\n", nSP, pixel)
                       : truth(vt::set_line_space(t, nSP, pixel));
    });
}

int SP_SetTextCharSpace(int nSP, int pixel) {
    return with_text(0, [&](CTARN& root, vt::SpriteText& t) {
        return nSP < 1 ? refuse(root, "SP_SetTextCharSpace\nnSP=%d\npixel=%d\n", nSP, pixel)
                       : truth(vt::set_char_space(t, nSP, pixel));
    });
}

// The text getters answer the value as is, and 0 without a started root.
int SP_GetTextHomeX(int nSP) {
    return with_text(0, [&](CTARN&, vt::SpriteText& t) { return vt::home_x(t, nSP); });
}
int SP_GetTextHomeY(int nSP) {
    return with_text(0, [&](CTARN&, vt::SpriteText& t) { return vt::home_y(t, nSP); });
}
int SP_GetTextPosX(int nSP) {
    return with_text(0, [&](CTARN&, vt::SpriteText& t) { return vt::position_x(t, nSP); });
}
int SP_GetTextPosY(int nSP) {
    return with_text(0, [&](CTARN&, vt::SpriteText& t) { return vt::position_y(t, nSP); });
}
int SP_GetTextLineSpace(int nSP) {
    return with_text(0, [&](CTARN&, vt::SpriteText& t) { return vt::line_space(t, nSP); });
}

// The look of text sprites. Colours keep their low 8 bits; alpha is always 255.
void SP_SetTextSpriteType(int type) {
    // type is stored without any range check.
    with_look([&](vt::CharSpriteProperty& p) { p.type = type; });
}
void SP_SetTextSpriteSize(int size) {
    with_look([&](vt::CharSpriteProperty& p) { p.size = size; });
}
void SP_SetTextSpriteColor(int r, int g, int b) {
    // Examples: r = 300 stores 44 and r = -1 stores 255.
    with_look([&](vt::CharSpriteProperty& p) { p.color = {uint8_t(r), uint8_t(g), uint8_t(b), 255}; });
}
void SP_SetTextSpriteBoldWeight(float weight) {
    // The float is stored as given, without clamping.
    with_look([&](vt::CharSpriteProperty& p) { p.bold_weight = weight; });
}
void SP_SetTextSpriteEdgeWeight(float weight) {
    with_look([&](vt::CharSpriteProperty& p) { p.edge_weight = weight; });
}
void SP_SetTextSpriteEdgeColor(int r, int g, int b) {
    with_look([&](vt::CharSpriteProperty& p) { p.edge_color = {uint8_t(r), uint8_t(g), uint8_t(b), 255}; });
}

int SP_SetTextSprite(int nSP, IString* text) {
    return with_started_root(0, [&](CTARN& root) {
        const char* bytes = text ? text->Get() : nullptr;
        CTarnEngine* engine = root.engine();
        // A null text, or a string without bytes, answers 0 without calling SetTextSprite.
        return bytes ? truth(engine->text()->SetTextSprite(engine->sprites().scene(), nSP, bytes)) : 0;
    });
}

int SP_SetDashTextSprite(int nSP, int width, int height) {
    return with_started_root(0, [&](CTARN& root) {
        CTarnEngine* engine = root.engine();
        // width and height reach SetDashSprite unchecked.
        return truth(engine->text()->SetDashSprite(engine->sprites().scene(), nSP, width, height));
    });
}
