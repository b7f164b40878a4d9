#pragma once
// The member layout of the adventure-scene structure that the scene keeper copies. Scripts give
// the members their meaning; the engine only checks the shape and copies the values.
#include <cstddef>
#include <vector>

namespace vesperkit::adv {

enum class MemberKind {
    kInt,          // type 10
    kBool,         // type 47, kept as 0 or 1
    kString,       // type 12
    kIntArray,     // type 14: an int array
    kIntList,      // type 50: an int array as well
    kStruct,       // type 13
    kStructArray,  // type 17: an array of structures
};

struct StructLayout;

struct MemberLayout {
    MemberKind kind;
    const StructLayout* layout = nullptr;  // kStruct, kStructArray: the structure's members
};

struct StructLayout {
    std::vector<MemberLayout> members;
    // The fewest save elements one such structure takes (a string its closing 0, a list its
    // count): what a count of them is checked against.
    size_t min_elements() const;
};

// The script's type code for a member kind.
int script_type(MemberKind kind);

// The scene (12 members: an int, the state, a list, the items, three int arrays, five ints), its
// state (58 members) and an item (an int, an int, an int, a string, 16 ints).
const StructLayout& adv_scene_layout();
const StructLayout& scene_state_layout();
const StructLayout& scene_item_layout();

}  // namespace vesperkit::adv
