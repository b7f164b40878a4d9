/*
 * Walks numeric paths through nested script structures and arrays, and reads or writes the value
 * at the end. resolve_path turns a path into a ValueSlot, step by step, and can grow an array on
 * the way when asked. set_slot and read_slot then branch on the Expected kind and check the slot's
 * type before touching its storage. Each host answer is checked, and any refusal or type mismatch
 * ends the operation with a PathError that names where it happened.
 */
#include "script_paths.h"

#include <cstring>

namespace vesper_play {
namespace {

// Far above any array a scene needs; keeps a typo from asking the host for gigabytes.
constexpr int64_t kMaxGrownElements = int64_t{1} << 20;

// Element types whose elements are structures, reached through IPage rather than IArray.
bool is_page_type(int type) { return type == kScriptStruct || type == kScriptStructArray; }

// The value a slot holds when it is itself a structure or an array; null for a plain value.
IInterface* nested_value(const ValueSlot& slot) {
    // A structure member may hold any of four container types; an array element is nested only
    // when it is a structure, so int and string array elements come back null.
    if (slot.page) {
        const int type = slot.page->GetType(slot.index);
        if (type != kScriptStruct && type != kScriptIntArray && type != kScriptStructArray && type != kScriptIntList)
            return nullptr;
        return static_cast<IInterface*>(slot.page->GetMember(slot.index));
    }
    if (!is_page_type(slot.array->GetType())) return nullptr;
    return static_cast<IPage*>(slot.array->GetElement(slot.index));
}

int* plain_value(const ValueSlot& slot) {
    // The member or element storage seen as one 32-bit int cell; int, bool and float values all
    // live in such a cell.
    return static_cast<int*>(slot.page ? slot.page->GetMember(slot.index) : slot.array->GetElement(slot.index));
}

}  // namespace

int ValueSlot::type() const {
    // An array slot has no per-element type, so the array's element type is mapped: structure
    // kinds read as kScriptStruct, strings stay kScriptString, anything else reads as kScriptInt,
    // e.g. an element of an int array.
    if (page) return page->GetType(index);
    const int t = array->GetType();
    return is_page_type(t) ? kScriptStruct : t == kScriptString ? kScriptString : kScriptInt;
}

ValueSlot resolve_path(IPage* page, IArray* array, const std::vector<int64_t>& path, bool grow) {
    for (size_t i = 0; i < path.size(); ++i) {
        const int64_t index = path[i];
        // The suffix is left off when the first step misses a member or element, so a failing
        // one-step path reads just "no such member" or "no such element".
        const std::string at = " at index " + std::to_string(index);
        if (page) {
            if (index >= page->GetNumof()) throw PathError{"no such member" + (i ? at : std::string())};
        } else if (index >= array->GetNumof()) {
            // Only arrays grow, only with grow set and below the limit; e.g. index 5 on a
            // 3-element array resizes it to 6 elements, adding indexes 3 to 5.
            if (!grow || index >= kMaxGrownElements) throw PathError{"no such element" + (i ? at : std::string())};
            int count = static_cast<int>(index) + 1;
            if (!array->Realloc(&count, 1)) throw PathError{"the host refused to resize the array" + at};
        }
        ValueSlot slot = page ? ValueSlot{page, nullptr, int(index)} : ValueSlot{nullptr, array, int(index)};
        // The final step returns its slot as it is; only the steps before it must lead into a
        // nested value.
        if (i + 1 == path.size()) return slot;
        IInterface* inner = nested_value(slot);
        if (!inner) throw PathError{"nothing is inside the value" + at};
        // Coming from an array, nested_value only succeeds for structure elements, so the inner
        // value is a page; coming from a structure, the member's type decides between page and
        // array.
        const bool inner_is_page = slot.page ? slot.page->GetType(slot.index) == kScriptStruct : true;
        page = inner_is_page ? static_cast<IPage*>(inner) : nullptr;
        array = inner_is_page ? nullptr : static_cast<IArray*>(inner);
    }
    // Reached only when the path is empty, since a non-empty path either returns or throws inside
    // the loop.
    throw PathError{"a member or element must be named"};
}

void set_slot(const ValueSlot& slot, const Expected& value, const std::string& name) {
    const int type = slot.type();
    if (value.kind == Expected::Kind::kString) {
        if (type != kScriptString) throw PathError{name + " is not a string"};
        auto* s = static_cast<IString*>(slot.page ? slot.page->GetMember(slot.index) : slot.array->GetElement(slot.index));
        if (!s) throw PathError{"the host refused to give " + name};
        s->Set(value.text.c_str());
        return;
    }
    if (value.kind == Expected::Kind::kIntList) {
        // Int lists are written only to structure members: type() never reports an int array type
        // for an array slot.
        if (!slot.page || (type != kScriptIntArray && type != kScriptIntList)) throw PathError{name + " is not an int array"};
        auto* a = static_cast<IArray*>(slot.page->GetMember(slot.index));
        int count = static_cast<int>(value.integers.size());
        // The host array is first resized to the list's length, so a shorter list drops the old
        // tail; e.g. {4, 5} leaves a 2-element array holding 4 and 5.
        if (!a || !a->Realloc(&count, 1)) throw PathError{"the host refused to resize " + name};
        for (int i = 0; i < count; ++i) a->SetInt(i, static_cast<int>(value.integers[size_t(i)]));
        return;
    }
    if (value.kind == Expected::Kind::kFloat) {
        if (type != kScriptFloat) throw PathError{name + " is not a float"};
        // The double is narrowed to a 32-bit float before its bits are copied into the int cell.
        const float f = static_cast<float>(value.real);
        int* now = plain_value(slot);
        if (!now) throw PathError{"the host refused to give " + name};
        std::memcpy(now, &f, sizeof f);  // the member's 32-bit storage holds the float's bits
        return;
    }
    // Float and bool members also accept an integer write, which goes through SetInt.
    if (type != kScriptInt && type != kScriptFloat && type != kScriptBool) throw PathError{name + " is not an int"};
    const int v = static_cast<int>(value.integer);
    if (slot.page)
        slot.page->SetInt(slot.index, &v);
    else
        slot.array->SetInt(slot.index, v);
    // Reading the cell back confirms the host really stored the value; a host that ignores the
    // SetInt shows up here as a refusal.
    const int* now = plain_value(slot);
    if (!now || *now != v) throw PathError{"the host refused to set " + name};
}

Expected read_slot(const ValueSlot& slot, const Expected& like, const std::string& name) {
    const int type = slot.type();
    Expected out;
    // The result takes the kind of like, so the caller gets a value in the same form it will
    // compare against.
    out.kind = like.kind;
    if (like.kind == Expected::Kind::kString) {
        if (type != kScriptString) throw PathError{name + " is not a string"};
        auto* s = static_cast<IString*>(slot.page ? slot.page->GetMember(slot.index) : slot.array->GetElement(slot.index));
        if (!s) throw PathError{"the host refused to give " + name};
        out.text = s->Get();
    } else if (like.kind == Expected::Kind::kIntList) {
        if (!slot.page || (type != kScriptIntArray && type != kScriptIntList)) throw PathError{name + " is not an int array"};
        auto* a = static_cast<IArray*>(slot.page->GetMember(slot.index));
        if (!a) throw PathError{"the host refused to give " + name};
        // Every element up to the host's current count is read, so the list mirrors the array's
        // present length.
        for (int i = 0; i < a->GetNumof(); ++i) {
            const int* v = static_cast<const int*>(a->GetElement(i));
            if (!v) throw PathError{"the host refused to give element " + std::to_string(i) + " of " + name};
            out.integers.push_back(*v);
        }
    } else if (like.kind == Expected::Kind::kFloat) {
        if (type != kScriptFloat) throw PathError{name + " is not a float"};
        const int* v = plain_value(slot);
        if (!v) throw PathError{"the host refused to give " + name};
        // The float is recovered from the cell's bits, the reverse of the memcpy in set_slot.
        float f = 0;
        std::memcpy(&f, v, sizeof f);
        out.real = f;
    } else {
        if (type != kScriptInt && type != kScriptFloat && type != kScriptBool) throw PathError{name + " is not an int"};
        const int* v = plain_value(slot);
        if (!v) throw PathError{"the host refused to give " + name};
        out.integer = *v;
    }
    return out;
}

}  // namespace vesper_play
