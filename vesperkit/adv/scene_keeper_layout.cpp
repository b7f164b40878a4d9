/*
 * Builds the three member layouts of the adventure scene, and derives a layout's type codes and
 * its smallest save size. Each layout is a function-local static, filled by its make_ function on
 * the first call and then handed out by reference. The scene's layout holds pointers to the state
 * and item layouts. Calling their getters inside make_scene builds those two first, and the
 * pointers stay valid for the rest of the program.
 */
#include "vesperkit/adv/scene_keeper_layout.h"

#include "interfaces/script_values.h"

namespace vesperkit::adv {
namespace {

// Adds count members of one kind, all sharing one nested layout pointer, which is null for plain
// members.
void append(std::vector<MemberLayout>& members, MemberKind kind, size_t count, const StructLayout* layout = nullptr) {
    for (size_t i = 0; i < count; ++i) members.push_back({kind, layout});
}

StructLayout make_item() {
    StructLayout l;
    append(l.members, MemberKind::kInt, 3);
    append(l.members, MemberKind::kString, 1);
    append(l.members, MemberKind::kInt, 16);
    return l;
}

StructLayout make_state() {
    StructLayout l;
    append(l.members, MemberKind::kInt, 30);
    append(l.members, MemberKind::kString, 1);
    append(l.members, MemberKind::kInt, 16);
    append(l.members, MemberKind::kIntArray, 4);
    append(l.members, MemberKind::kInt, 1);
    append(l.members, MemberKind::kIntArray, 4);
    append(l.members, MemberKind::kInt, 1);
    append(l.members, MemberKind::kBool, 1);
    return l;
}

StructLayout make_scene() {
    StructLayout l;
    append(l.members, MemberKind::kInt, 1);
    append(l.members, MemberKind::kStruct, 1, &scene_state_layout());
    append(l.members, MemberKind::kIntList, 1);
    append(l.members, MemberKind::kStructArray, 1, &scene_item_layout());
    append(l.members, MemberKind::kIntArray, 3);
    append(l.members, MemberKind::kInt, 5);
    return l;
}

}  // namespace

size_t StructLayout::min_elements() const {
    size_t n = 0;
    // A nested structure counts as all of its own members, and every other member counts as 1, a
    // structure array included. For the scene, 11 members at 1 plus the state's 58 gives 69; an
    // item gives 20.
    for (const MemberLayout& m : members) n += m.kind == MemberKind::kStruct ? m.layout->min_elements() : 1;
    return n;
}

int script_type(MemberKind kind) {
    switch (kind) {
    case MemberKind::kInt: return kScriptInt;
    case MemberKind::kBool: return kScriptBool;
    case MemberKind::kString: return kScriptString;
    case MemberKind::kIntArray: return kScriptIntArray;
    case MemberKind::kIntList: return kScriptIntList;
    case MemberKind::kStruct: return kScriptStruct;
    case MemberKind::kStructArray: return kScriptStructArray;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

const StructLayout& scene_item_layout() {
    static const StructLayout layout = make_item();
    return layout;
}

const StructLayout& scene_state_layout() {
    static const StructLayout layout = make_state();
    return layout;
}

const StructLayout& adv_scene_layout() {
    static const StructLayout layout = make_scene();
    return layout;
}

}  // namespace vesperkit::adv
