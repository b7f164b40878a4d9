#pragma once
// Checks every decoder of save data gets: the fixture decodes, every shorter prefix fails, and each
// forged edit fails for its own reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace adv_test {

using Ints = std::vector<int32_t>;
// True when the data decoded.
using Decodes = std::function<bool(std::span<const int32_t>)>;

inline void expect_every_prefix_fails(const Ints& fixture, const Decodes& decodes) {
    ASSERT_TRUE(decodes(fixture));
    for (size_t n = 0; n < fixture.size(); ++n)
        EXPECT_FALSE(decodes(std::span<const int32_t>(fixture.data(), n))) << "prefix of " << n << " elements";
}

struct Mutation {
    const char* what;
    size_t at;      // element index
    int32_t value;  // its new value
};

inline void expect_mutations_fail(const Ints& fixture, const std::vector<Mutation>& mutations, const Decodes& decodes) {
    ASSERT_TRUE(decodes(fixture));
    for (const Mutation& m : mutations) {
        ASSERT_LT(m.at, fixture.size()) << m.what;
        Ints forged = fixture;
        forged[m.at] = m.value;
        EXPECT_FALSE(decodes(forged)) << m.what;
    }
}

}  // namespace adv_test
