#pragma once
// The names a shared object exports of its own (its defined dynamic symbols, as `nm -D
// --defined-only` lists them, less those of the C and C++ runtime), for tests that check a plug-in
// exports exactly its list.
#include <cstdio>
#include <set>
#include <string>
#include <utility>

namespace test_support {

// Symbols of the C and C++ runtime rather than of the library itself: the linker's own; functions
// and data of standard-library templates that builds at some optimisation levels leave visible,
// since the library's headers give their namespaces default visibility (mangled std:: and
// __gnu_cxx:: names); and the type_info of function types (_ZTIF, _ZTSF), which clang's check of
// indirect calls (-fsanitize=function) emits with default visibility whatever the library's own.
inline bool standard_library_symbol(const std::string& name) {
    if (name == "_init" || name == "_fini" || name.rfind("__", 0) == 0) return true;
    for (const char* prefix : {"_ZNSt", "_ZNKSt", "_ZSt", "_ZZNSt", "_ZZNKSt", "_ZTVNSt", "_ZTINSt", "_ZTSNSt",
                               "_ZN9__gnu_cxx", "_ZTIF", "_ZTSF"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

inline std::set<std::string> exported_symbols(const std::string& shared_object) {
    std::set<std::string> names;
    const std::string command = "nm -D --defined-only '" + shared_object + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        const auto last_space = text.rfind(' ');
        if (last_space == std::string::npos) continue;
        std::string name = text.substr(last_space + 1);
        if (!standard_library_symbol(name)) names.insert(std::move(name));
    }
    pclose(pipe);
    return names;
}

// Turns an X-macro export list into a set of names: EXPORT_NAMES(VESPERKIT_EXPORTS).
#define VK_TEST_EXPORT_NAME(result, name, params) #name,
#define EXPORT_NAMES(LIST) std::set<std::string>{LIST(VK_TEST_EXPORT_NAME)}

}  // namespace test_support
