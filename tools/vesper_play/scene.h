#pragma once
// A scene: the statements of a scene file, as parsed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesper_play {

struct Argument {
    enum class Kind { kInt, kFloat, kString, kIntVariable, kStringVariable, kArrayVariable, kStructVariable };
    Kind kind = Kind::kInt;
    int64_t integer = 0;
    double real = 0;
    std::string text;  // string bytes in the code page, or the variable's name
    // %p.N, @a.N: one member or element, counted from 0; %p.N.M… goes on into a nested structure
    // or array member. Empty for the whole variable.
    std::vector<int64_t> path;
};

// An expected result or variable value.
struct Expected {
    enum class Kind { kInt, kFloat, kString, kIntList, kStringList };
    Kind kind = Kind::kInt;
    int64_t integer = 0;
    double real = 0;
    std::string text;
    std::vector<int64_t> integers;
    std::vector<std::string> texts;
};

struct Statement {
    enum class Kind {
        kCall,      // [Plugin.]Name arg... [=> value]
        kExpect,    // !expect <variable> == <value>
        kArray,     // !array name int|string
        kStruct,    // !struct name type... [= [value, ...]]
        kSet,       // !set %p.N… value | !set @a.N… value
        kRefuse,    // !refuse <variable> resize | set N | read N | none
        kErrors,    // !errors N
        kAnswer,    // !answer retry|cancel|ok
        kFrame,     // !frame NAME.png
        kKey,       // !key VK down|up
        kMouse,     // !mouse X Y
        kMouseOff,  // !mouse off
        kWheel,     // !wheel A B
        kAdvance,   // !advance MS
        kRepeat,    // !repeat N ... !end
        kLoad,      // !load Plugin
        kCapture,   // !capture MS PREFIX | !capture off
        kVolume,    // !volume GROUP PERCENT
        kMute,      // !mute GROUP on|off
    };
    Kind kind = Kind::kCall;
    int line = 0;
    std::string plugin;  // kCall: empty for the sprite engine; kLoad: the plug-in
    std::string name;    // export, variable, file or answer
    std::vector<Argument> arguments;
    std::optional<Expected> expected;  // kCall, kExpect, kSet; kStruct: the initial values
    Argument variable;                // kExpect, kSet
    // kArray: int|string. kStruct: one entry a member (int, float, bool, string, int[], list, %q,
    // %q[]), repeats spelled out.
    std::vector<std::string> types;
    int64_t numbers[2] = {0, 0};      // kRefuse (what, from), kErrors, kKey (vk, down), kMouse, kWheel, kAdvance, kRepeat, kCapture, kVolume, kMute
    std::vector<Statement> body;      // kRepeat
};

struct Scene {
    std::string file;
    std::vector<Statement> statements;
};

}  // namespace vesper_play
