/*
 * Keeps the model and resolves script addresses. record() scans the entries of its type for the
 * number; otherwise it fills the first empty slot, or a new one. valid_type and slot report misses
 * by message box and return false or null, which the callers pass on.
 */
#include "vesperkit/adv/multi_sprite_model.h"

#include <algorithm>

#include "platform/cp932_literal.h"
#include "vesperkit/adv/multi_sprite_move.h"
#include "vesperkit/base/error_message.h"

using namespace platform::literals;

namespace vesperkit::adv {

namespace {
constexpr const char* kHandleError = "CMultiSpriteModelManager\nハンドルエラー"_cp932;
}

bool CMultiSpriteModelManager::valid_type(int32_t type) const {
    // The type count comes from the model, so a decoded save can set it.
    if (type >= 0 && size_t(type) < model_.types.size()) return true;
    ShowPlainMessageBox("タイプ番号エラー %d"_cp932, type);
    return false;
}

MultiSpriteRecord* CMultiSpriteModelManager::slot(uint32_t handle) {
    if (handle < model_.slots.size() && model_.slots[handle]) return &*model_.slots[handle];
    ShowPlainMessageBox("%s", kHandleError);
    return nullptr;
}

MultiSpriteRecord* CMultiSpriteModelManager::record(int32_t type, int32_t number) {
    if (!valid_type(type)) return nullptr;
    if (number < 1) return nullptr;
    std::vector<NumberEntry>& entries = model_.types[size_t(type)];
    for (const NumberEntry& e : entries)
        if (e.number == number) return slot(e.handle);
    // The first empty slot is reused before the table grows.
    auto empty = std::find_if(model_.slots.begin(), model_.slots.end(), [](const auto& s) { return !s; });
    const size_t handle = size_t(empty - model_.slots.begin());
    // Reserve both places first, so that running out of memory leaves the model as it was.
    entries.reserve(entries.size() + 1);
    if (empty == model_.slots.end()) model_.slots.emplace_back();
    model_.slots[handle] = make_record(type);
    entries.push_back({number, uint32_t(handle)});
    return &*model_.slots[handle];
}

// Order follows the slots, not types or numbers.
void CMultiSpriteModelManager::for_each(const std::function<void(MultiSpriteRecord&)>& fn) {
    for (auto& s : model_.slots)
        if (s) fn(*s);
}

bool CMultiSpriteModelManager::reset_all_default_positions(int32_t type) {
    if (!valid_type(type)) return false;
    for (const NumberEntry& e : model_.types[size_t(type)])
        if (MultiSpriteRecord* r = slot(e.handle)) {
            r->x = r->default_x;
            r->y = r->default_y;
        }
    return true;
}

int32_t CMultiSpriteModelManager::max_move_end() const {
    std::optional<int64_t> latest;
    for (const auto& s : model_.slots)
        if (s)
            for (const Move& m : s->moves) latest = std::max(latest.value_or(move_end(m)), move_end(m));
    return saturate32(latest.value_or(0));
}

}  // namespace vesperkit::adv
