/*
 * Copies scene values between script structures and SceneValue trees. Before a structure is
 * touched, its member count and member types are checked against the layout. copy_from_script
 * reads members by kind and recurses into structures and structure arrays. copy_to_script writes
 * them, resizes arrays to the value's length first, and reads each int back to confirm it. An
 * array must be one-dimensional with the right element type, or never sized, which reads as empty.
 * Either direction fails at the first mismatch, although copy_to_script may already have written
 * earlier members.
 */
#include "vesperkit/adv/scene_keeper_copy.h"

#include <climits>

namespace vesperkit::adv {
namespace {

// Member count and types, and nested structures, as the layout says.
bool shape_matches(IPage* page, const StructLayout& layout) {
    // A null page or a member count other than the layout's fails. Nested structures are checked
    // recursively, while structure array elements are checked only as each one is copied.
    if (!page || page->GetNumof() != static_cast<int>(layout.members.size())) return false;
    for (size_t i = 0; i < layout.members.size(); ++i) {
        const MemberLayout& m = layout.members[i];
        const int index = static_cast<int>(i);
        if (page->GetType(index) != script_type(m.kind)) return false;
        if (m.kind == MemberKind::kStruct && !shape_matches(static_cast<IPage*>(page->GetMember(index)), *m.layout))
            return false;
    }
    return true;
}

// kEmpty lets an array that was never sized read as an empty list, while kRefused fails the copy.
enum class ArrayUse { kRefused, kEmpty, kElements };

// Whether an array holds elements of the kind wanted in one dimension, or is an array never given
// a size (type `unsized`, no dimensions).
ArrayUse array_use(IArray* array, int element, int unsized) {
    if (!array) return ArrayUse::kRefused;
    const int type = array->GetType();
    const int rank = array->GetRank();
    if (type == element && rank == 1) return ArrayUse::kElements;
    if (type == unsized && rank == -1) return ArrayUse::kEmpty;
    return ArrayUse::kRefused;
}

bool copy_member_from(IPage* page, int index, const MemberLayout& m, SceneValue& out) {
    void* member = page->GetMember(index);
    if (!member) return false;
    switch (m.kind) {
    // Int and bool members are both read as int32, and a bool becomes 0 or 1.
    case MemberKind::kInt: out.number = *static_cast<const int32_t*>(member); return true;
    case MemberKind::kBool: out.number = *static_cast<const int32_t*>(member) != 0 ? 1 : 0; return true;
    case MemberKind::kString: {
        // A null string reads as an empty one.
        const char* text = static_cast<IString*>(member)->Get();
        out.text = text ? text : "";
        return true;
    }
    case MemberKind::kIntArray:
    case MemberKind::kIntList: {
        auto* array = static_cast<IArray*>(member);
        const ArrayUse use = array_use(array, kScriptInt, kScriptIntArray);
        // An unsized array gives success with no ints, and any other wrong shape fails.
        if (use != ArrayUse::kElements) return use == ArrayUse::kEmpty;
        const int count = array->GetNumof();
        // A negative count reserves nothing, and the loop does not run.
        out.ints.reserve(static_cast<size_t>(count > 0 ? count : 0));
        for (int i = 0; i < count; ++i) {
            const auto* v = static_cast<const int32_t*>(array->GetElement(i));
            if (!v) return false;
            out.ints.push_back(*v);
        }
        return true;
    }
    case MemberKind::kStruct: {
        // The nested structure replaces out whole, with its members filled by the recursive copy.
        std::optional<SceneValue> inner = copy_from_script(static_cast<IPage*>(member), *m.layout);
        if (!inner) return false;
        out = std::move(*inner);
        return true;
    }
    case MemberKind::kStructArray: {
        auto* array = static_cast<IArray*>(member);
        const ArrayUse use = array_use(array, kScriptStruct, kScriptStructArray);
        if (use != ArrayUse::kElements) return use == ArrayUse::kEmpty;
        const int count = array->GetNumof();
        for (int i = 0; i < count; ++i) {
            // copy_from_script checks each element's shape, so a null element fails there.
            std::optional<SceneValue> item = copy_from_script(static_cast<IPage*>(array->GetElement(i)), *m.layout);
            if (!item) return false;
            out.members.push_back(std::move(*item));
        }
        return true;
    }
    }
    return false;
}

// Sets a plain member; the set has no answer of its own, so the value is read back.
bool set_plain(IPage* page, int index, int32_t value) {
    page->SetInt(index, &value);
    const auto* now = static_cast<const int32_t*>(page->GetMember(index));
    return now && *now == value;
}

// Counts above INT_MAX cannot be passed to Realloc and fail. Success also needs the array to
// report the new count afterwards.
bool resize(IArray* array, size_t count) {
    if (count > static_cast<size_t>(INT_MAX)) return false;
    int n = static_cast<int>(count);
    return array->Realloc(&n, 1) && array->GetNumof() == n;
}

bool copy_member_to(const SceneValue& value, IPage* page, int index, const MemberLayout& m) {
    switch (m.kind) {
    case MemberKind::kInt:
    case MemberKind::kBool: return set_plain(page, index, value.number);
    case MemberKind::kString: {
        auto* text = static_cast<IString*>(page->GetMember(index));
        if (!text) return false;
        // Set gives no result to check, so a string member counts as copied once its object
        // exists.
        text->Set(value.text.c_str());
        return true;
    }
    case MemberKind::kIntArray:
    case MemberKind::kIntList: {
        auto* array = static_cast<IArray*>(page->GetMember(index));
        // An unsized array is accepted here because resize gives it a size; only a wrong element
        // type or rank fails.
        if (!array || array_use(array, kScriptInt, kScriptIntArray) == ArrayUse::kRefused) return false;
        if (!resize(array, value.ints.size())) return false;
        for (size_t i = 0; i < value.ints.size(); ++i) {
            // Each element is read back after it is set, as set_plain does for plain members.
            array->SetInt(static_cast<int>(i), value.ints[i]);
            const auto* now = static_cast<const int32_t*>(array->GetElement(static_cast<int>(i)));
            if (!now || *now != value.ints[i]) return false;
        }
        return true;
    }
    // A null member fails in shape_matches inside copy_to_script.
    case MemberKind::kStruct: return copy_to_script(value, static_cast<IPage*>(page->GetMember(index)), *m.layout);
    case MemberKind::kStructArray: {
        auto* array = static_cast<IArray*>(page->GetMember(index));
        if (!array || array_use(array, kScriptStruct, kScriptStructArray) == ArrayUse::kRefused) return false;
        if (!resize(array, value.members.size())) return false;
        // After the resize, each element must already be a structure of the layout's shape, or the
        // copy stops there.
        for (size_t i = 0; i < value.members.size(); ++i)
            if (!copy_to_script(value.members[i], static_cast<IPage*>(array->GetElement(static_cast<int>(i))), *m.layout))
                return false;
        return true;
    }
    }
    return false;
}

}  // namespace

// Members are filled in layout order, and any member that fails gives nothing.
std::optional<SceneValue> copy_from_script(IPage* page, const StructLayout& layout) {
    if (!shape_matches(page, layout)) return std::nullopt;
    SceneValue value;
    value.members.resize(layout.members.size());
    for (size_t i = 0; i < layout.members.size(); ++i)
        if (!copy_member_from(page, static_cast<int>(i), layout.members[i], value.members[i])) return std::nullopt;
    return value;
}

bool copy_to_script(const SceneValue& value, IPage* page, const StructLayout& layout) {
    // The value must carry exactly one member per layout member. A failing member stops the copy,
    // but members written before it stay written.
    if (!shape_matches(page, layout) || value.members.size() != layout.members.size()) return false;
    for (size_t i = 0; i < layout.members.size(); ++i)
        if (!copy_member_to(value.members[i], page, static_cast<int>(i), layout.members[i])) return false;
    return true;
}

}  // namespace vesperkit::adv
