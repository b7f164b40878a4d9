/*
 * Keeps scene copies oldest first; each addition trims from the front until fewer than kLimit
 * remain, and a lookup checks its index against the count.
 */
#include "vesperkit/adv/scene_keeper.h"

namespace vesperkit::adv {

void SceneKeeper::add(SceneValue scene) {
    scenes_.push_back(std::move(scene));
    while (scenes_.size() >= kLimit) scenes_.pop_front();
}

const SceneValue* SceneKeeper::at(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= scenes_.size()) return nullptr;
    return &scenes_[static_cast<size_t>(index)];
}

}  // namespace vesperkit::adv
