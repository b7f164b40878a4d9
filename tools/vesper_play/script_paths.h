#pragma once
// Paths into the scene's structures and arrays: %p.3.0.2 is member 2 of element 0 of the array
// that is member 3 of %p. The walk goes through the script-value interfaces, as a plug-in sees
// them, so a refused read or resize shows as the host answers it.
#include <cstdint>
#include <string>
#include <vector>

#include "interfaces/script_values.h"
#include "scene.h"

namespace vesper_play {

struct PathError {
    std::string what;
};

// One member of a structure or one element of an array.
struct ValueSlot {
    IPage* page = nullptr;    // the structure holding the member, or
    IArray* array = nullptr;  // the array holding the element
    int index = 0;
    int type() const;  // the member type, or the array's element type
};

// The slot at the end of `path` below `root` (a structure or an array). With `grow`, an int or
// structure array is resized to reach an element past its end (a !set). Throws PathError.
ValueSlot resolve_path(IPage* page, IArray* array, const std::vector<int64_t>& path, bool grow);

// Writes or compares one slot; `name` is how errors name it. Throws PathError.
void set_slot(const ValueSlot& slot, const Expected& value, const std::string& name);
// The slot's value in the form `like` asks for (int, string or list of ints).
Expected read_slot(const ValueSlot& slot, const Expected& like, const std::string& name);

}  // namespace vesper_play
