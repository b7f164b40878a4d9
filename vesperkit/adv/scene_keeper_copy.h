#pragma once
// Copies between a script structure (borrowed for the call) and a SceneValue, member by member as
// the layout says.
#include <optional>

#include "interfaces/script_values.h"
#include "vesperkit/adv/scene_keeper_layout.h"
#include "vesperkit/adv/scene_value.h"

namespace vesperkit::adv {

// The structure's copy; nothing when it is not of the layout's shape (member count and types,
// nested structures, the elements of its arrays) or refuses to give a member or element.
// An int array is taken when it reports int elements and one dimension, or type 14 and no
// dimensions (an array never given a size: empty); a structure array likewise with structure
// elements (13) or type 17.
std::optional<SceneValue> copy_from_script(IPage* page, const StructLayout& layout);

// Writes the value into the structure. The structure's shape is checked first, so a structure of
// the wrong shape is left as it was; false also when the host refuses a resize or a member or
// element afterwards (the members written before that stay written).
bool copy_to_script(const SceneValue& value, IPage* page, const StructLayout& layout);

}  // namespace vesperkit::adv
