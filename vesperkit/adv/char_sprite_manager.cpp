/*
 * Holds character sprites in a slot table indexed by handle and mirrors each one onto an engine
 * sprite through CharSpriteStage. A slot stores what the script asked for. Its engine sprite is
 * taken on the first set_char that changes anything, and after that the setters keep it in step,
 * each skipping values that did not change. delete_sprite and rebuild reset a slot to its
 * defaults, so the next set_char renders it again. After replace, rebuild makes the loaded
 * sprites' engine sprites.
 */
#include "vesperkit/adv/char_sprite_manager.h"

namespace vesperkit::adv {
namespace {

// The look as rendered: text sprites are drawn opaque, whatever alphas the script gave.
text::CharSpriteProperty opaque(text::CharSpriteProperty look) {
    // Only this rendered copy is opaque; the stored look keeps the alphas the script gave.
    look.color.a = 255;
    look.edge_color.a = 255;
    return look;
}

void delete_sprite(CharSpriteStage& stage, CharSprite& c) {
    if (c.sprite != -1) stage.remove(c.sprite);
    // The reset also restores base and sets sprite to -1, so a later set_char takes a fresh
    // number.
    c = CharSprite{};
}

}  // namespace

std::string first_character(const std::string& text) {
    if (text.empty()) return {};
    // Example: "Hi" gives "H"; a text whose first byte is 0x81 or above gives its first two bytes,
    // or just that byte when it stands alone.
    const bool lead = static_cast<uint8_t>(text[0]) >= 0x81;
    return text.substr(0, lead && text.size() >= 2 ? 2 : 1);
}

int CharSpriteManager::create_handle() {
    // The lowest empty slot is reused before the table grows, so released handle numbers come back
    // into use.
    for (size_t i = 0; i < slots_.size(); ++i)
        if (!slots_[i]) {
            slots_[i].emplace();
            return static_cast<int>(i);
        }
    slots_.emplace_back(CharSprite{});
    return static_cast<int>(slots_.size() - 1);
}

bool CharSpriteManager::release_handle(CharSpriteStage& stage, int handle) {
    CharSprite* c = at(handle);
    if (!c) return false;
    delete_sprite(stage, *c);
    // After the reset the handle reads as invalid, unlike release, which keeps the slot.
    slots_[static_cast<size_t>(handle)].reset();
    return true;
}

void CharSpriteManager::clear(CharSpriteStage& stage) {
    // Each used slot's engine sprite is removed before the table itself is dropped.
    for (auto& slot : slots_)
        if (slot) delete_sprite(stage, *slot);
    slots_.clear();
}

void CharSpriteManager::set_char(CharSpriteStage& stage, int handle, const std::string& text,
                                 const text::CharSpriteProperty& look) {
    CharSprite* c = at(handle);
    // Example: a fresh sprite given empty text and the default look returns here and takes no
    // engine sprite.
    if (!c || (text == c->text && look.tie() == c->look.tie())) return;
    // A number is taken only once; later set_char calls render into that same sprite.
    if (c->sprite == -1) c->sprite = stage.free_number(c->base);
    stage.render(c->sprite, opaque(look), first_character(text));
    // The stored position, Z, alpha and visibility are applied here, so values set before the
    // engine sprite existed still show.
    stage.set_pos(c->sprite, c->x, c->y);
    stage.set_z(c->sprite, c->z);
    stage.set_blend_rate(c->sprite, c->alpha);
    stage.set_show(c->sprite, c->show);
    c->text = text;
    c->look = look;
}

void CharSpriteManager::set_pos(CharSpriteStage& stage, int handle, int x, int y) {
    CharSprite* c = at(handle);
    // The value is stored even without an engine sprite, so set_char can apply it later.
    if (!c || (c->x == x && c->y == y)) return;
    c->x = x, c->y = y;
    if (c->sprite != -1) stage.set_pos(c->sprite, x, y);
}

void CharSpriteManager::set_z(CharSpriteStage& stage, int handle, int z) {
    CharSprite* c = at(handle);
    if (!c || c->z == z) return;
    c->z = z;
    if (c->sprite != -1) stage.set_z(c->sprite, z);
}

void CharSpriteManager::set_alpha(CharSpriteStage& stage, int handle, int alpha) {
    CharSprite* c = at(handle);
    if (!c || c->alpha == alpha) return;
    c->alpha = alpha;
    if (c->sprite != -1) stage.set_blend_rate(c->sprite, alpha);
}

void CharSpriteManager::set_show(CharSpriteStage& stage, int handle, bool show) {
    CharSprite* c = at(handle);
    if (!c || c->show == show) return;
    c->show = show;
    if (c->sprite != -1) stage.set_show(c->sprite, show);
}

void CharSpriteManager::release(CharSpriteStage& stage, int handle) {
    if (CharSprite* c = at(handle)) delete_sprite(stage, *c);
}

void CharSpriteManager::rebuild(CharSpriteStage& stage) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i]) continue;
        // A copy is needed because the slot is reset on the next line.
        const CharSprite kept = *slots_[i];
        *slots_[i] = CharSprite{};  // the old number is forgotten: the table was reset
        const int handle = static_cast<int>(i);
        // set_char runs first: it takes a new number and applies the reset defaults. The setters
        // then apply only the kept values that differ from those defaults.
        set_char(stage, handle, kept.text, kept.look);
        set_pos(stage, handle, kept.x, kept.y);
        set_z(stage, handle, kept.z);
        set_alpha(stage, handle, kept.alpha);
        set_show(stage, handle, kept.show);
    }
}

std::string CharSpriteManager::text(int handle) const {
    const CharSprite* c = find(handle);
    return c ? c->text : std::string();
}

int CharSpriteManager::alpha(int handle) const {
    const CharSprite* c = find(handle);
    // A handle that is out of range or points to an empty slot reads as the default alpha, 255.
    return c ? c->alpha : CharSprite{}.alpha;
}

const CharSprite* CharSpriteManager::find(int handle) const {
    if (handle < 0 || static_cast<size_t>(handle) >= slots_.size() || !slots_[static_cast<size_t>(handle)])
        return nullptr;
    return &*slots_[static_cast<size_t>(handle)];
}

void CharSpriteManager::replace(CharSpriteStage& stage, CharSpriteSlots slots) {
    // clear removes the current engine sprites first; the loaded slots' sprite numbers are not
    // touched until rebuild.
    clear(stage);
    slots_ = std::move(slots);
}

// Uses find's bounds check; the result points into this object's own non-const table.
CharSprite* CharSpriteManager::at(int handle) { return const_cast<CharSprite*>(find(handle)); }

}  // namespace vesperkit::adv
