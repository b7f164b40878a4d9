// The shared object exports exactly the names of its list, and nothing else of ours.
#include <gtest/gtest.h>

#include "support/exported_symbols.h"
#include "vesperkit/exports.h"

namespace {

TEST(Exports, TheLibraryExportsExactlyItsList) {
    const std::set<std::string> listed = EXPORT_NAMES(VESPERKIT_EXPORTS);
    EXPECT_EQ(test_support::exported_symbols(std::string(VK_LIB_DIR) + "/libVesperkit.so"), listed);
}

}  // namespace
