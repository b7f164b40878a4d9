#pragma once
// CMultiSpriteModelManager: the scene as scripts describe it, records addressed by (type, number)
// through a handle table. Records come into being on first use and leave only when a decoded save
// replaces the whole model.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "vesperkit/adv/multi_sprite_record.h"

namespace vesperkit::adv {

struct NumberEntry {
    int32_t number = 0;   // 1 or more, unique within its type
    uint32_t handle = 0;  // slot of the handle table
    bool operator==(const NumberEntry&) const = default;
};

// What is saved: per type its numbers in creation order, and the handle table.
struct MultiSpriteModel {
    std::vector<std::vector<NumberEntry>> types = std::vector<std::vector<NumberEntry>>(kMultiSpriteTypes);
    std::vector<std::optional<MultiSpriteRecord>> slots;
    bool operator==(const MultiSpriteModel&) const = default;
};

class CMultiSpriteModelManager {
public:
    // The record of (type, number), made with its type's defaults when absent. Null for a type
    // outside the model (reported), a number below 1 (silently) or a handle to an empty slot
    // (reported).
    MultiSpriteRecord* record(int32_t type, int32_t number);

    // Every present record, in slot order.
    void for_each(const std::function<void(MultiSpriteRecord&)>& fn);
    // Position = default position for every record of the type; an empty slot is reported and
    // skipped. False for a type outside the model (reported).
    bool reset_all_default_positions(int32_t type);
    // The latest end over all moves of all records, saturated to int32; 0 without moves.
    int32_t max_move_end() const;

    const MultiSpriteModel& model() const { return model_; }
    // Takes over a model the decoder has checked whole.
    void replace(MultiSpriteModel&& model) { model_ = std::move(model); }

private:
    bool valid_type(int32_t type) const;
    MultiSpriteRecord* slot(uint32_t handle);

    MultiSpriteModel model_;
};

}  // namespace vesperkit::adv
