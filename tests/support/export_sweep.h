#pragma once
// Calls an export with hostile arguments: every int 0, -1, INT_MIN, INT_MAX (and 1), every float
// 0, -1, NaN and the largest magnitudes, every pointer null and a small valid object (an int buffer,
// an empty script string, array or structure, a zeroed identifier). The rows are the diagonal (all
// arguments at their k-th value) and each argument through all its values while the others hold
// their last, valid one. Each call gets fresh values, so what one call wrote cannot steer the next.
//
// A host pointer only ever gets null here: a real host starts the plug-in, which is a state the
// test sets up, not an argument it sweeps.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/script_values.h"
#include "interfaces/guid.h"
#include "interfaces/host.h"
#include "interfaces/script_values.h"

namespace test_support {

// What one call's arguments point at.
struct SweepObjects {
    int buffer[16] = {};
    host::ScriptString text{""};
    host::ScriptIntArray array{{}};
    host::ScriptPage page{{}};
    GUID guid{};
};

template <class T>
struct SweepValues;

template <>
struct SweepValues<int> {
    static std::vector<int> of(SweepObjects&) { return {0, -1, INT_MIN, INT_MAX, 1}; }
};
template <>
struct SweepValues<float> {
    static std::vector<float> of(SweepObjects&) {
        using limits = std::numeric_limits<float>;
        return {0.0f, -1.0f, limits::quiet_NaN(), -limits::max(), limits::max(), 0.5f};
    }
};
template <>
struct SweepValues<int*> {
    static std::vector<int*> of(SweepObjects& o) { return {nullptr, o.buffer}; }
};
template <>
struct SweepValues<IString*> {
    static std::vector<IString*> of(SweepObjects& o) { return {nullptr, &o.text}; }
};
template <>
struct SweepValues<IArray*> {
    static std::vector<IArray*> of(SweepObjects& o) { return {nullptr, &o.array}; }
};
template <>
struct SweepValues<IPage*> {
    static std::vector<IPage*> of(SweepObjects& o) { return {nullptr, &o.page}; }
};
template <>
struct SweepValues<const GUID*> {
    static std::vector<const GUID*> of(SweepObjects& o) { return {nullptr, &o.guid}; }
};
// A raw address comes with a size the caller vouches for; no export can check it against the
// memory, so only null is swept, against every size.
template <>
struct SweepValues<const void*> {
    static std::vector<const void*> of(SweepObjects&) { return {nullptr}; }
};
// A zero-terminated text: none, empty, and a lone lead byte whose second byte is the terminator.
template <>
struct SweepValues<const char*> {
    static std::vector<const char*> of(SweepObjects&) { return {nullptr, "", "\x82"}; }
};
template <>
struct SweepValues<IHostcore*> {
    static std::vector<IHostcore*> of(SweepObjects&) { return {nullptr}; }
};

// One result of a sweep, as a number: ints as they are, floats truncated (NaN as 0), pointers 0 or
// 1. Exports without a result give none.
template <class T>
long long as_number(T value) {
    if constexpr (std::is_pointer_v<T>)
        return value != nullptr;
    else if constexpr (std::is_floating_point_v<T>)
        return value == value ? static_cast<long long>(value) : 0;
    else
        return static_cast<long long>(value);
}

template <class T>
T sweep_value(SweepObjects& objects, std::size_t k) {
    const std::vector<T> values = SweepValues<T>::of(objects);
    return values[k % values.size()];
}

template <class T>
std::size_t sweep_count() {
    SweepObjects objects;
    return SweepValues<T>::of(objects).size();
}

// Calls fn over the rows described above; the results of those that answer something.
template <class R, class... Args>
std::vector<long long> sweep(R (*fn)(Args...)) {
    std::vector<long long> results;
    auto call = [&](auto&&... args) {
        if constexpr (std::is_void_v<R>)
            fn(args...);
        else
            results.push_back(as_number(fn(args...)));
    };
    if constexpr (sizeof...(Args) == 0) {
        call();
    } else {
        const std::size_t counts[] = {sweep_count<Args>()...};
        std::size_t longest = 0;
        for (std::size_t c : counts) longest = c > longest ? c : longest;
        for (std::size_t k = 0; k < longest; ++k) {
            SweepObjects objects;
            call(sweep_value<Args>(objects, k)...);
        }
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            for (std::size_t varied = 0; varied < sizeof...(Args); ++varied) {
                for (std::size_t k = 0; k < counts[varied]; ++k) {
                    SweepObjects objects;
                    call(sweep_value<Args>(objects, I == varied ? k : counts[I] - 1)...);
                }
            }
        }(std::index_sequence_for<Args...>{});
    }
    return results;
}

}  // namespace test_support
