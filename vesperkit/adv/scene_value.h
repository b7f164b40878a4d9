#pragma once
// A copy of a script structure laid out by a StructLayout: one SceneValue a member.
#include <cstdint>
#include <string>
#include <vector>

namespace vesperkit::adv {

struct SceneValue {
    int32_t number = 0;               // kInt; kBool as 0 or 1
    std::string text;                 // kString
    std::vector<int32_t> ints;        // kIntArray, kIntList
    std::vector<SceneValue> members;  // kStruct: one a member; kStructArray: one structure an element

    friend bool operator==(const SceneValue&, const SceneValue&) = default;
};

}  // namespace vesperkit::adv
