#pragma once
// A scene: the statements of a scene file, as parsed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesper_play {

// How long !settle waits, in real time, when the scene names no limit.
inline constexpr int64_t kDefaultSettleTimeoutMs = 10000;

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
        kSettle,    // !settle [TIMEOUT_MS]
        kPause,     // !pause: a person steps on with a key; nothing happens headless
        kFocus,     // !focus on|off: the game window gains or loses the focus
        kJoysticks,       // !joysticks N: the host has a joystick with N devices
        kJoystickButton,  // !joystick D button B down|up
        kJoystickAxis,    // !joystick D axis A POSITION (-1 to 1)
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
    // kRefuse (what, from), kErrors, kKey (vk, down), kMouse, kWheel, kAdvance, kRepeat, kCapture,
    // kVolume, kMute, kSettle, kFocus, kJoysticks, kJoystickButton (device, button, down),
    // kJoystickAxis (device, axis)
    int64_t numbers[3] = {0, 0, 0};
    double position = 0;              // kJoystickAxis
    std::vector<Statement> body;      // kRepeat
    std::string source;               // the line as written (UTF-8), comments and all
};

struct Scene {
    std::string file;
    std::vector<Statement> statements;
};

}  // namespace vesper_play
