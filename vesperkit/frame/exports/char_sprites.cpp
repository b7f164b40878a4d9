// Exports of the character sprites. Handles outside the table or on an empty slot do nothing and
// read as a fresh character sprite's values; a save or load that fails answers 0, and a failed
// load leaves the character sprites as they were.
#include <cstring>
#include <optional>

#include "vesperkit/adv/char_sprite_codec.h"
#include "vesperkit/adv/int_save_array.h"
#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"

using vesperkit::frame::with_started_root;
namespace va = vesperkit::adv;
namespace vt = vesperkit::text;

namespace {

// The character sprites' view of the started engine: the scene's sprite table.
class EngineStage final : public va::CharSpriteStage {
public:
    explicit EngineStage(CTarnEngine& engine) : engine_(engine) {}
    int free_number(int first) override { return engine_.GetUnuseNum(first); }
    void render(int sprite, const vt::CharSpriteProperty& look, const std::string& character) override {
        engine_.text()->property() = look;
        engine_.text()->SetTextSprite(engine_.sprites().scene(), sprite, character);
    }
    void set_pos(int sprite, int x, int y) override { engine_.SetPos(sprite, x, y); }
    void set_z(int sprite, int z) override { engine_.SetZ(sprite, z); }
    void set_blend_rate(int sprite, int alpha) override { engine_.SetBlendRate(sprite, alpha); }
    void set_show(int sprite, bool show) override { engine_.SetShow(sprite, show); }
    void remove(int sprite) override { engine_.Delete(sprite); }

private:
    CTarnEngine& engine_;
};

// op(manager, stage) on the started engine's character sprites.
template <class Result, class Op>
Result with_chars(Result failure, Op op) {
    return with_started_root(failure, [&](CTARN& root) {
        EngineStage stage(*root.engine());
        return op(root.engine()->char_sprites(), stage);
    });
}

template <class Op>
void with_chars(Op op) {
    with_started_root([&](CTARN& root) {
        EngineStage stage(*root.engine());
        op(root.engine()->char_sprites(), stage);
    });
}

// A colour structure: four int members, red, green, blue, alpha; their low 8 bits count.
bool read_color(IPage* page, vt::Rgba& color) {
    if (!page || page->GetNumof() != 4) return false;
    uint8_t parts[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto* v = page->GetType(i) == kScriptInt ? static_cast<const int32_t*>(page->GetMember(i)) : nullptr;
        if (!v) return false;
        parts[i] = static_cast<uint8_t>(*v);
    }
    color = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// The look structure: type (int), size (int), colour (structure), bold weight (float), edge weight
// (float), edge colour (structure). Nothing when it is of another shape.
std::optional<vt::CharSpriteProperty> read_look(IPage* page) {
    static constexpr int kTypes[] = {kScriptInt, kScriptInt, kScriptStruct, kScriptFloat, kScriptFloat, kScriptStruct};
    if (!page || page->GetNumof() != 6) return std::nullopt;
    void* members[6] = {};
    for (int i = 0; i < 6; ++i) {
        if (page->GetType(i) != kTypes[i] || !(members[i] = page->GetMember(i))) return std::nullopt;
    }
    vt::CharSpriteProperty look;
    look.type = *static_cast<const int32_t*>(members[0]);
    look.size = *static_cast<const int32_t*>(members[1]);
    // The host hands out the members' 32-bit storage; copy the floats out of it.
    std::memcpy(&look.bold_weight, members[3], sizeof look.bold_weight);
    std::memcpy(&look.edge_weight, members[4], sizeof look.edge_weight);
    if (!read_color(static_cast<IPage*>(members[2]), look.color) ||
        !read_color(static_cast<IPage*>(members[5]), look.edge_color))
        return std::nullopt;
    return look;
}

}  // namespace

int CharSprite_GetAlphaRate(int handle) {
    return with_chars(0, [&](va::CharSpriteManager& m, EngineStage&) { return m.alpha(handle); });
}

void CharSprite_GetChar(int handle, IString* out) {
    with_chars([&](va::CharSpriteManager& m, EngineStage&) {
        if (out) out->Set(m.text(handle).c_str());
    });
}

void CharSprite_SetShow(int handle, int show) {
    // A script bool: only its low byte counts.
    with_chars([&](va::CharSpriteManager& m, EngineStage& s) { m.set_show(s, handle, (show & 0xFF) != 0); });
}

void CharSprite_SetAlphaRate(int handle, int alpha) {
    with_chars([&](va::CharSpriteManager& m, EngineStage& s) { m.set_alpha(s, handle, alpha); });
}

void CharSprite_SetZ(int handle, int z) {
    with_chars([&](va::CharSpriteManager& m, EngineStage& s) { m.set_z(s, handle, z); });
}

void CharSprite_SetPos(int handle, int x, int y) {
    with_chars([&](va::CharSpriteManager& m, EngineStage& s) { m.set_pos(s, handle, x, y); });
}

void CharSprite_Release(int handle) {
    with_chars([&](va::CharSpriteManager& m, EngineStage& s) { m.release(s, handle); });
}

void CharSpriteManager_Clear() {
    with_chars([&](va::CharSpriteManager& m, EngineStage& s) { m.clear(s); });
}

int CharSpriteManager_ReleaseHandle(int handle) {
    return with_chars(0, [&](va::CharSpriteManager& m, EngineStage& s) { return m.release_handle(s, handle) ? 1 : 0; });
}

int CharSpriteManager_CreateHandle() {
    return with_chars(-1, [&](va::CharSpriteManager& m, EngineStage&) { return m.create_handle(); });
}

int CharSpriteManager_Load(IArray* array) {
    return with_chars(0, [&](va::CharSpriteManager& m, EngineStage& s) {
        auto slots = va::load_int_save(array, va::decode_char_sprites);
        if (!slots) return 0;
        m.replace(s, std::move(*slots));
        return 1;
    });
}

int CharSpriteManager_Save(IArray* array) {
    return with_chars(0, [&](va::CharSpriteManager& m, EngineStage&) {
        return va::write_int_save(array, va::encode_char_sprites(m.slots())) ? 1 : 0;
    });
}

void CharSprite_SetCharDirect(int handle, const char* text, int type, int size, int r, int g, int b, float bold_weight,
                              float edge_weight, int edge_r, int edge_g, int edge_b) {
    with_chars([&](va::CharSpriteManager& m, EngineStage& s) {
        if (!text) return;
        vt::CharSpriteProperty look;
        look.type = type;
        look.size = size;
        look.color = {uint8_t(r), uint8_t(g), uint8_t(b), 255};
        look.bold_weight = bold_weight;
        look.edge_weight = edge_weight;
        look.edge_color = {uint8_t(edge_r), uint8_t(edge_g), uint8_t(edge_b), 255};
        m.set_char(s, handle, text, look);
    });
}

void CharSprite_SetChar(int handle, IString* text, IPage* look) {
    with_chars([&](va::CharSpriteManager& m, EngineStage& s) {
        const char* bytes = text ? text->Get() : nullptr;
        const auto property = read_look(look);
        if (bytes && property) m.set_char(s, handle, bytes, *property);
    });
}

void CharSpriteManager_Rebuild() {
    with_chars([&](va::CharSpriteManager& m, EngineStage& s) { m.rebuild(s); });
}
