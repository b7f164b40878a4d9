#pragma once
// Script structures of the adventure-scene layout, as the host makes them, and a filled one.
#include "support/script_values.h"

namespace adv_test {

using test_support::ScriptIntArray;
using test_support::ScriptPage;
using test_support::ScriptShape;
using test_support::ScriptString;
using test_support::ScriptStructArray;

inline ScriptShape repeat_into(ScriptShape shape, int type, int count) {
    for (int i = 0; i < count; ++i) shape.members.push_back({type, {}});
    return shape;
}

inline ScriptShape item_shape() {
    ScriptShape s{kScriptStruct, {}};
    s = repeat_into(s, kScriptInt, 3);
    s = repeat_into(s, kScriptString, 1);
    return repeat_into(s, kScriptInt, 16);
}

inline ScriptShape state_shape() {
    ScriptShape s{kScriptStruct, {}};
    s = repeat_into(s, kScriptInt, 30);
    s = repeat_into(s, kScriptString, 1);
    s = repeat_into(s, kScriptInt, 16);
    s = repeat_into(s, kScriptIntArray, 4);
    s = repeat_into(s, kScriptInt, 1);
    s = repeat_into(s, kScriptIntArray, 4);
    s = repeat_into(s, kScriptInt, 1);
    return repeat_into(s, kScriptBool, 1);
}

inline ScriptShape scene_shape() {
    ScriptShape s{kScriptStruct, {{kScriptInt, {}}, state_shape(), {kScriptIntList, {}}, {kScriptStructArray, {item_shape()}}}};
    s = repeat_into(s, kScriptIntArray, 3);
    return repeat_into(s, kScriptInt, 5);
}

inline ScriptPage* page_member(ScriptPage& page, int index) { return static_cast<ScriptPage*>(page.object(index)); }

inline void set_ints(ScriptPage& page, int index, std::vector<int> values) {
    auto* array = static_cast<IArray*>(page.GetMember(index));
    int n = static_cast<int>(values.size());
    array->Realloc(&n, 1);
    for (int i = 0; i < n; ++i) array->SetInt(i, values[size_t(i)]);
}

inline void set_text(ScriptPage& page, int index, const char* text) {
    static_cast<IString*>(page.GetMember(index))->Set(text);
}

// Member 0 is 5; the state's ints are 100 + their index, its text "abc", its first and last lists
// [1, 2] and [3], its bool true; the int list [9, 8]; two items, texts "ab" and "\x82", ints 0..19
// and 20..39 where they are ints; the three int arrays [], [4], []; members 7-11 are 7..11.
inline void fill_scene(ScriptPage& scene) {
    scene.at(0) = 5;
    ScriptPage& state = *page_member(scene, 1);
    for (int i = 0; i < 58; ++i)
        if (state.GetType(i) == kScriptInt) state.at(i) = 100 + i;
    set_text(state, 30, "abc");
    set_ints(state, 47, {1, 2});
    set_ints(state, 55, {3});
    state.at(57) = 1;
    set_ints(scene, 2, {9, 8});
    auto* items = static_cast<ScriptStructArray*>(scene.object(3));
    int two = 2;
    items->Realloc(&two, 1);
    for (int k = 0; k < 2; ++k) {
        ScriptPage& item = *items->page(k);
        for (int i = 0; i < 20; ++i)
            if (i != 3) item.at(i) = 20 * k + i;
        set_text(item, 3, k == 0 ? "ab" : "\x82");
    }
    set_ints(scene, 5, {4});
    for (int i = 7; i < 12; ++i) scene.at(i) = i;
}

}  // namespace adv_test
