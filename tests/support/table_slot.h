#pragma once
// The place of a virtual operation in its interface's table, as a caller in another library reaches
// it. Under the Itanium C++ ABI (both compilers on Linux) a pointer to a virtual member holds 1 plus
// the slot's byte offset in its first word.
#include <cstddef>
#include <cstring>

namespace test_support {

template <class Member>
std::ptrdiff_t slot_of(Member member) {
    static_assert(sizeof(member) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t words[2];
    std::memcpy(words, &member, sizeof words);
    return (words[0] - 1) / std::ptrdiff_t(sizeof(void*));
}

}  // namespace test_support
