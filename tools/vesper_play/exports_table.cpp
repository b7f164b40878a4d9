/*
 * Turns the plug-ins' export lists into a table a scene player can call by name: for each C
 * signature, make_entry records what kind of scene argument each parameter takes and builds an
 * invoker that converts the arguments with the Param specialisations and calls the function.
 * check_arguments must accept a call before invoke runs, because the take functions index the
 * arguments without bounds checks and assume each one is of the right kind. The host pointer
 * parameter is filled from the call context and takes no script argument, so script_arguments and
 * check_arguments skip it.
 */
#include "exports_table.h"

#include <tuple>
#include <type_traits>

// Several plug-ins export the same names (Init): only their lists are wanted here.
#define VK_EXPORT_LISTS_ONLY
#include "cinevane/exports.h"
#include "dawnsigil/exports.h"
#include "ordwell/exports.h"
#include "tessaly/exports.h"
#include "vesperkit/exports.h"

namespace vesper_play {
namespace params {

// How each C parameter type takes a scene argument. `next` walks the script arguments; the host
// pointer takes none.
template <class T>
struct Param {
    // Any parameter type without a specialisation is marked unsupported, which check_arguments
    // refuses before take is ever reached.
    static constexpr ParamKind kind = ParamKind::kUnsupported;
    static T take(CallContext&, const std::vector<Argument>&, size_t&) { return T{}; }
};

template <>
struct Param<int> {
    static constexpr ParamKind kind = ParamKind::kInt;
    // The value passes through uint32_t, so one above INT_MAX such as 0xFFFFFFFF arrives as its
    // 32-bit pattern, -1.
    static int take(CallContext&, const std::vector<Argument>& a, size_t& next) {
        return static_cast<int>(static_cast<uint32_t>(a[next++].integer));
    }
};

template <>
struct Param<float> {
    static constexpr ParamKind kind = ParamKind::kFloat;
    // Integer arguments are accepted too and converted, as check_arguments allows.
    static float take(CallContext&, const std::vector<Argument>& a, size_t& next) {
        const Argument& arg = a[next++];
        return arg.kind == Argument::Kind::kFloat ? static_cast<float>(arg.real) : static_cast<float>(arg.integer);
    }
};

template <>
struct Param<int*> {
    static constexpr ParamKind kind = ParamKind::kIntReference;
    static int* take(CallContext& c, const std::vector<Argument>& a, size_t& next) {
        // The argument's text names the script variable whose storage is passed.
        return c.variables.int_variable(a[next++].text);
    }
};

template <>
struct Param<IString*> {
    static constexpr ParamKind kind = ParamKind::kString;
    static IString* take(CallContext& c, const std::vector<Argument>& a, size_t& next) {
        const Argument& arg = a[next++];
        if (arg.kind == Argument::Kind::kStringVariable) return c.variables.string_variable(arg.text);
        // A literal is copied into a ScriptString held in the context's temporaries, so the
        // pointer stays valid as long as the context keeps it.
        c.temporaries.push_back(std::make_unique<host::ScriptString>(arg.text));
        return c.temporaries.back().get();
    }
};

template <>
struct Param<IArray*> {
    static constexpr ParamKind kind = ParamKind::kArray;
    static IArray* take(CallContext& c, const std::vector<Argument>& a, size_t& next) {
        return c.variables.array_variable(a[next++].text);
    }
};

template <>
struct Param<IPage*> {
    static constexpr ParamKind kind = ParamKind::kStruct;
    static IPage* take(CallContext& c, const std::vector<Argument>& a, size_t& next) {
        return c.variables.struct_variable(a[next++].text);
    }
};

// Raw bytes for an address parameter (a sound file in memory): the bytes of a string literal, whose
// \xHH escapes can spell any byte, or of a string variable.
template <>
struct Param<const void*> {
    static constexpr ParamKind kind = ParamKind::kBytes;
    static const void* take(CallContext& c, const std::vector<Argument>& a, size_t& next) {
        // Goes through the string parameter, so a literal's bytes live in the context's
        // temporaries.
        return Param<IString*>::take(c, a, next)->Get();
    }
};

// A zero-terminated text passed as plain bytes (CharSprite_SetCharDirect): a string literal or
// variable.
template <>
struct Param<const char*> {
    static constexpr ParamKind kind = ParamKind::kBytes;
    static const char* take(CallContext& c, const std::vector<Argument>& a, size_t& next) {
        return Param<IString*>::take(c, a, next)->Get();
    }
};

template <>
struct Param<IHostcore*> {
    static constexpr ParamKind kind = ParamKind::kHost;
    // Consumes no script argument and leaves next unchanged.
    static IHostcore* take(CallContext& c, const std::vector<Argument>&, size_t&) { return c.host; }
};

}  // namespace params

namespace {

using params::Param;

template <class R>
CallResult to_result(R value) {
    CallResult r;
    // A floating result is returned as real, a pointer only as 1 or 0 for non-null, anything else
    // as integer.
    if constexpr (std::is_floating_point_v<R>) {
        r.kind = CallResult::Kind::kFloat;
        r.real = value;
    } else if constexpr (std::is_pointer_v<R>) {
        r.kind = CallResult::Kind::kInt;
        r.integer = value != nullptr;
    } else {
        r.kind = CallResult::Kind::kInt;
        r.integer = value;
    }
    return r;
}

template <class R, class... A>
ExportEntry make_entry(R (*)(A...)) {
    ExportEntry e;
    // remove_cv_t strips only top-level const, so a const int parameter uses Param<int> while
    // const void* and const char* keep their own specialisations.
    e.params = {Param<std::remove_cv_t<A>>::kind...};
    e.invoke = [](void* function, CallContext& context, const std::vector<Argument>& arguments) -> CallResult {
        // The function argument is the real export address; the pointer given to make_entry
        // supplies only the signature.
        auto f = reinterpret_cast<R (*)(A...)>(function);
        [[maybe_unused]] size_t next = 0;  // unused by exports without parameters
        // A braced list evaluates left to right, so the arguments are taken in order.
        std::tuple<A...> values{Param<std::remove_cv_t<A>>::take(context, arguments, next)...};
        // A void export gives a default CallResult.
        if constexpr (std::is_void_v<R>) {
            std::apply(f, values);
            return CallResult{};
        } else {
            return to_result(std::apply(f, values));
        }
    };
    return e;
}

// Expands one row of an export list into a map entry: the name as a string and an entry built from
// a null pointer of the row's signature.
#define VESPER_PLAY_ENTRY(result, name, params) {#name, make_entry(static_cast<result(*) params>(nullptr))},

}  // namespace

size_t ExportEntry::script_arguments() const {
    size_t n = 0;
    for (ParamKind p : params) n += p != ParamKind::kHost;
    return n;
}

// Returns an empty string when the call is accepted. Argument numbers in the message count from 1
// and skip the host, because next is already advanced: a wrong second script argument gives
// "argument 2".
std::string check_arguments(const ExportEntry& entry, const std::vector<Argument>& arguments) {
    for (ParamKind p : entry.params)
        if (p == ParamKind::kUnsupported) return "this export cannot be called from a scene";
    if (arguments.size() != entry.script_arguments())
        return "takes " + std::to_string(entry.script_arguments()) + " arguments, " +
               std::to_string(arguments.size()) + " given";
    size_t next = 0;
    for (ParamKind p : entry.params) {
        if (p == ParamKind::kHost) continue;
        const Argument::Kind a = arguments[next++].kind;
        const bool fits = (p == ParamKind::kInt && a == Argument::Kind::kInt) ||
                          (p == ParamKind::kFloat && (a == Argument::Kind::kInt || a == Argument::Kind::kFloat)) ||
                          (p == ParamKind::kIntReference && a == Argument::Kind::kIntVariable) ||
                          ((p == ParamKind::kString || p == ParamKind::kBytes) &&
                           (a == Argument::Kind::kString || a == Argument::Kind::kStringVariable)) ||
                          (p == ParamKind::kArray && a == Argument::Kind::kArrayVariable) ||
                          (p == ParamKind::kStruct && a == Argument::Kind::kStructVariable);
        if (!fits) return "argument " + std::to_string(next) + " is of the wrong kind";
    }
    return {};
}

const std::map<std::string, std::map<std::string, ExportEntry>>& export_lists() {
    // Built once, on the first call. Plug-ins that export the same names each keep their own inner
    // map, so the names do not collide.
    static const std::map<std::string, std::map<std::string, ExportEntry>> lists = {
        {"Vesperkit", {VESPERKIT_EXPORTS(VESPER_PLAY_ENTRY)}},
        {"Ordwell", {ORDWELL_EXPORTS(VESPER_PLAY_ENTRY)}},
        {"Tessaly", {TESSALY_EXPORTS(VESPER_PLAY_ENTRY)}},
        {"Dawnsigil", {DAWNSIGIL_EXPORTS(VESPER_PLAY_ENTRY)}},
        {"Cinevane", {CINEVANE_EXPORTS(VESPER_PLAY_ENTRY)}},
    };
    return lists;
}

}  // namespace vesper_play
