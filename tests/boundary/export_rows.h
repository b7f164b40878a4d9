#pragma once
// One row per export of a plug-in's list: its name and a sweep of it (support/export_sweep.h)
// through the symbol the loaded library exports.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/modules.h"
#include "support/export_sweep.h"

namespace boundary {

struct ExportRow {
    const char* name;
    std::function<std::vector<long long>(platform::ModuleHandle)> sweep;
};

#define VK_SWEEP_ROW(result, name, params)                                                        \
    {#name, [](platform::ModuleHandle module) {                                                   \
         auto fn = reinterpret_cast<result(*) params>(platform::find_export(module, #name));      \
         return fn ? test_support::sweep(fn) : std::vector<long long>{};                           \
     }},

// Each export's results, by name.
using Results = std::vector<std::pair<std::string, std::vector<long long>>>;

inline Results sweep_all(const std::vector<ExportRow>& rows, platform::ModuleHandle module) {
    Results results;
    for (const ExportRow& row : rows) {
        EXPECT_NE(platform::find_export(module, row.name), nullptr) << row.name;
        results.emplace_back(row.name, row.sweep(module));
    }
    return results;
}

// Every result of every export is `failure`.
inline void expect_all(const Results& results, long long failure, const char* state) {
    for (const auto& [name, values] : results)
        for (long long v : values) EXPECT_EQ(v, failure) << name << " " << state;
}

}  // namespace boundary
