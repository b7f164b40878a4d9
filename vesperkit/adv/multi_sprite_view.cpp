/*
 * Keeps engine sprites in step with multi-sprite records. Each view caches what it last applied,
 * and update_view compares the record against that cache, so sprite setters run only for
 * differences. A record of any type but the text type gets one image sprite: its CG, or else a
 * labelled placeholder. The text type gets one sprite per character. Pieces are made first, then
 * placed from the current move, then given alpha, Z and visibility; apply_cached hands new pieces
 * the values already applied. The manager keeps one optional view per model slot, and rebuild
 * deletes every sprite so the next update makes them again.
 */
#include "vesperkit/adv/multi_sprite_view.h"

#include <cstdio>
#include <limits>

#include "vesperkit/adv/multi_sprite_layout.h"
#include "vesperkit/adv/multi_sprite_move.h"

namespace vesperkit::adv {

namespace {

// The engine's setters refuse these values with their own messages; the view declines the call
// the same way rather than hand the engine a value it would refuse or misdraw.
void place(MultiSpriteScreen& screen, int sprite, int64_t x, int64_t y) {
    // A sprite number below 1 names no engine sprite. Coordinates arrive in 64 bits so that an
    // origin offset cannot wrap, and are then saturated; for example, x = INT32_MAX with an offset
    // of 10 is set as INT32_MAX.
    if (sprite < 1)
        screen.refuse(Refusal::kSetPos, sprite, saturate32(x), saturate32(y));
    else
        screen.set_pos(sprite, saturate32(x), saturate32(y));
}
void apply_z(MultiSpriteScreen& screen, int sprite, int32_t z) {
    // A negative Z is refused just like a missing sprite.
    if (sprite < 1 || z < 0)
        screen.refuse(Refusal::kSetZ, sprite, z, 0);
    else
        screen.set_z(sprite, z);
}
void apply_alpha(MultiSpriteScreen& screen, int sprite, int32_t alpha) {
    // Alpha outside 0..255 is reported through refuse, not clamped; a move ending at alpha 300
    // leaves the sprites at their last accepted rate.
    if (sprite < 1 || alpha < 0 || alpha > 255)
        screen.refuse(Refusal::kSetBlendRate, sprite, alpha, 0);
    else
        screen.set_blend_rate(sprite, alpha);
}
// Visibility has no refusal message, so a missing sprite is just skipped.
void apply_show(MultiSpriteScreen& screen, int sprite, bool show) {
    if (sprite >= 1) screen.set_show(sprite, show);
}
// The number is set to -1 in every case, so a failed free_number result below 1 is cleared along
// with real sprites.
void delete_piece(MultiSpriteScreen& screen, int& sprite) {
    if (sprite >= 1) screen.delete_sprite(sprite);
    sprite = -1;
}

// The picture, or else the placeholder; -1 without either.
int image_sprite(const MultiSpriteView& view) { return view.picture >= 0 ? view.picture : view.placeholder; }

// A new piece takes on the Z, alpha and visibility already applied to the others; its position
// follows in the position step.
void apply_cached(MultiSpriteScreen& screen, const MultiSpriteView& view, int sprite) {
    // Only the engaged caches are copied. On a view's first update all three are still empty, and
    // the later steps of update_view apply them to every piece.
    if (view.z) apply_z(screen, sprite, *view.z);
    if (view.visible) apply_show(screen, sprite, *view.visible);
    if (view.alpha) apply_alpha(screen, sprite, *view.alpha);
}

// The type's label followed by the CG number padded to five digits, for example "(CG00042)" for CG
// 42. The buffer holds any int32 with its sign.
std::string placeholder_text(int32_t type, int32_t cg) {
    char number[24];
    std::snprintf(number, sizeof number, "(CG%05d)", cg);
    return std::string(placeholder_label(type)) + number;
}

// An existing placeholder number is reused. If no number is free or the engine cannot draw the
// placeholder, the sprite is deleted and the record shows no image.
void show_placeholder(MultiSpriteView& view, const MultiSpriteRecord& record, MultiSpriteScreen& screen) {
    int width = 0, height = 0;
    placeholder_size(record.type, screen.screen_width(), screen.screen_height(), width, height);
    if (view.placeholder < 0) view.placeholder = screen.free_number(kFirstPicture);
    if (view.placeholder < 1 || !screen.make_placeholder(view.placeholder, width, height,
                                                         placeholder_text(record.type, record.cg))) {
        delete_piece(screen, view.placeholder);
        return;
    }
    apply_cached(screen, view, view.placeholder);
}

// A CG of 0 or less deletes both pieces. Otherwise the picture is tried first: on success the
// placeholder goes; on failure the picture sprite is deleted and a placeholder is tried.
// Afterwards at most one image piece is left.
void update_picture(MultiSpriteView& view, const MultiSpriteRecord& record, MultiSpriteScreen& screen) {
    if (record.cg <= 0) {
        delete_piece(screen, view.picture);
        delete_piece(screen, view.placeholder);
        return;
    }
    if (view.picture < 0) view.picture = screen.free_number(kFirstPicture);
    if (view.picture >= 1 && screen.set_cg(view.picture, record.cg)) {
        delete_piece(screen, view.placeholder);
        apply_cached(screen, view, view.picture);
        return;
    }
    delete_piece(screen, view.picture);
    show_placeholder(view, record, screen);
}

// All character sprites are deleted and made again whenever the text, look or spacing changes. The
// result of set_character is not checked, so character i keeps sprite i and its layout position.
// The loop stops at the first character without a free number, leaving the later ones unshown.
void update_text(MultiSpriteView& view, const MultiSpriteRecord& record, MultiSpriteScreen& screen) {
    for (int& c : view.characters) delete_piece(screen, c);
    view.characters.clear();
    for (const std::string& character : split_characters(record.text)) {
        const int sprite = screen.free_number(kFirstCharacter);
        if (sprite < 1) break;
        screen.set_character(sprite, record.look, character);
        view.characters.push_back(sprite);
        apply_cached(screen, view, sprite);
    }
}

// The image sits at the record's position moved by origin_offset for its own size. Characters take
// their x values from layout_text and share one y. Only as many characters are placed as both the
// sprite list and the layout hold.
void place_pieces(MultiSpriteView& view, const MultiSpriteRecord& record, MultiSpriteScreen& screen,
                  int32_t x, int32_t y) {
    if (const int image = image_sprite(view); image >= 1) {
        const Offset o = origin_offset(record.origin_mode, screen.width(image), screen.height(image));
        place(screen, image, int64_t(x) + o.dx, int64_t(y) + o.dy);
    }
    if (view.characters.empty()) return;
    const TextLayout layout =
        layout_text(split_characters(record.text), record.look, record.char_space, x, y, record.origin_mode);
    for (size_t i = 0; i < view.characters.size() && i < layout.xs.size(); ++i)
        place(screen, view.characters[i], layout.xs[i], layout.y);
}

// Visits the image piece, if there is one, and then each character sprite in text order.
template <class Fn>
void for_each_piece(const MultiSpriteView& view, Fn fn) {
    if (const int image = image_sprite(view); image >= 0) fn(image);
    for (int c : view.characters) fn(c);
}

// Checks run in order: a linked record hides while the message frame is off, and an invisible
// record hides. A record with a parent shows only while the parent's engine sprite does; frame 2,
// for example, checks sprite 102. The sum is formed in 64 bits so that it cannot wrap.
bool wanted_visible(const MultiSpriteRecord& record, MultiSpriteScreen& screen) {
    if (record.linked_message_frame && !record.show_message_frame) return false;
    if (!record.visible) return false;
    if (record.parent_message_frame == kNoParentFrame) return true;
    const int64_t frame = int64_t(record.parent_message_frame) + kMessageFrameOffset;
    // A frame number past the sprite numbers names no sprite, which is not shown.
    return frame >= 1 && frame <= std::numeric_limits<int32_t>::max() && screen.get_show(int(frame));
}

}  // namespace

// Deletes the pieces but keeps the cached values. update_view resets the whole view after calling
// this on a type change, and the manager drops or resets the view in its own uses.
void destroy_view(MultiSpriteView& view, MultiSpriteScreen& screen) {
    delete_piece(screen, view.picture);
    delete_piece(screen, view.placeholder);
    for (int& c : view.characters) delete_piece(screen, c);
    view.characters.clear();
}

bool update_view(MultiSpriteView& view, const MultiSpriteRecord& record, MultiSpriteScreen& screen) {
    // A slot whose record changed type (a decoded save without a rebuild) starts over.
    if (view.type != record.type) {
        destroy_view(view, screen);
        view = MultiSpriteView{};
        view.type = record.type;
    }
    // Only the pieces a type uses are rebuilt: the CG for types other than text, and the
    // characters for the text type.
    bool pieces_changed = false;
    if (record.type != kTextType && view.cg != record.cg) {
        update_picture(view, record, screen);
        view.cg = record.cg;
        pieces_changed = true;
    }
    if (record.type == kTextType &&
        (view.text != record.text || view.look != record.look || view.char_space != record.char_space)) {
        update_text(view, record, screen);
        view.text = record.text;
        view.look = record.look;
        view.char_space = record.char_space;
        pieces_changed = true;
    }
    bool changed = pieces_changed;

    // The placement comes from the current move at the record's move time, or else from the
    // record's own values. New pieces force a placement even when the numbers match, because a
    // fresh sprite has no position yet.
    const Placement now = current_placement(record);
    if (pieces_changed || view.x != now.x || view.y != now.y || view.origin_mode != record.origin_mode) {
        place_pieces(view, record, screen, now.x, now.y);
        view.x = now.x, view.y = now.y, view.origin_mode = record.origin_mode;
        changed = true;
    }
    // Alpha, Z and visibility compare only against the cache. New pieces already took the cached
    // values from apply_cached, so only a real change touches every piece.
    if (view.alpha != now.alpha) {
        for_each_piece(view, [&](int sprite) { apply_alpha(screen, sprite, now.alpha); });
        view.alpha = now.alpha;
        changed = true;
    }
    if (view.z != record.z) {
        for_each_piece(view, [&](int sprite) { apply_z(screen, sprite, record.z); });
        view.z = record.z;
        changed = true;
    }
    // Visibility is worked out again on each call, because it depends on the parent frame's engine
    // sprite, which the record does not hold.
    const bool visible = wanted_visible(record, screen);
    if (view.visible != visible) {
        for_each_piece(view, [&](int sprite) { apply_show(screen, sprite, visible); });
        view.visible = visible;
        changed = true;
    }
    return changed;
}

// Views past the model's slot count are destroyed before the resize drops them, and an emptied
// slot destroys and clears its view. A new view takes the record's type at once, so update_view
// does not take it for a type change.
bool CMultiSpriteViewManager::update(const MultiSpriteModel& model, MultiSpriteScreen& screen) {
    bool changed = false;
    for (size_t i = model.slots.size(); i < views_.size(); ++i)
        if (views_[i]) destroy_view(*views_[i], screen), changed = true;
    views_.resize(model.slots.size());
    for (size_t i = 0; i < views_.size(); ++i) {
        const auto& record = model.slots[i];
        if (!record) {
            if (views_[i]) destroy_view(*views_[i], screen), views_[i].reset(), changed = true;
            continue;
        }
        if (!views_[i]) {
            views_[i].emplace();
            views_[i]->type = record->type;
        }
        if (update_view(*views_[i], *record, screen)) changed = true;
    }
    return changed;
}

// Clearing the list empties every cache, so the next update makes and applies everything afresh.
void CMultiSpriteViewManager::rebuild(MultiSpriteScreen& screen) {
    for (auto& view : views_)
        if (view) destroy_view(*view, screen);
    views_.clear();
}

}  // namespace vesperkit::adv
