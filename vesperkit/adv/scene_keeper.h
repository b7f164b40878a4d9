#pragma once
// The ADV scene keeper: copies of the adventure-scene structure, one a call, oldest first, so that
// scripts can read an earlier scene's description back.
#include <cstddef>
#include <deque>

#include "vesperkit/adv/scene_value.h"

namespace vesperkit::adv {

class SceneKeeper {
public:
    // After an addition the oldest scenes go while this many or more are kept: at most 499 stay.
    static constexpr size_t kLimit = 500;

    void add(SceneValue scene);
    size_t count() const { return scenes_.size(); }
    // Scene `index`, 0 the oldest; null outside 0..count-1.
    const SceneValue* at(int index) const;
    void clear() { scenes_.clear(); }

    const std::deque<SceneValue>& scenes() const { return scenes_; }
    // Takes loaded scenes whole, as they were saved (no trimming).
    void replace(std::deque<SceneValue> scenes) { scenes_ = std::move(scenes); }

private:
    std::deque<SceneValue> scenes_;
};

}  // namespace vesperkit::adv
