#include "vesperkit/util/csv_scan.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace vesperkit::util {
namespace {

// -1 until the first load reads the environment, then 0 (reference) or 1 (fast).
std::atomic<int> fast_scan{-1};

}  // namespace

bool csv_fast_scan() {
    int fast = fast_scan.load();
    if (fast < 0) {
        const char* env = std::getenv("VK_CSV_REFERENCE");
        fast = env && std::strcmp(env, "1") == 0 ? 0 : 1;
        fast_scan.store(fast);
    }
    return fast == 1;
}

void use_reference_csv_scan(bool reference) { fast_scan.store(reference ? 0 : 1); }

}  // namespace vesperkit::util
