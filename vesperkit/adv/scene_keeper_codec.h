#pragma once
// The scene keeper's save data, as ints of a script array: "ADS" 0, version 0, the scene count,
// then each scene oldest first, member by member in layout order (an int or bool one element, a
// string its bytes and a 0, an int array its count and ints, a structure its members, a structure
// array its count and structures).
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "vesperkit/adv/scene_keeper.h"

namespace vesperkit::adv {

std::vector<int32_t> encode_scene_keeper(const SceneKeeper& keeper);

// The saved scenes, or nothing when the data is not a keeper's save: a wrong magic or version, a
// count beyond the data, a string without its closing 0, a bool other than 0 or 1, or data that
// ends early.
std::optional<std::deque<SceneValue>> decode_scene_keeper(std::span<const int32_t> data);

}  // namespace vesperkit::adv
