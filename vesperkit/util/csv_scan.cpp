#include "vesperkit/util/csv_scan.h"

#include <atomic>

#include "platform/environment.h"

namespace vesperkit::util {
namespace {

// -1 until the first load reads the environment, then 0 (reference) or 1 (fast).
std::atomic<int> fast_scan{-1};

}  // namespace

bool csv_fast_scan() {
    int fast = fast_scan.load();
    if (fast < 0) {
        fast = platform::environment_switch("VK_CSV_REFERENCE") ? 0 : 1;
        fast_scan.store(fast);
    }
    return fast == 1;
}

void use_reference_csv_scan(bool reference) { fast_scan.store(reference ? 0 : 1); }

}  // namespace vesperkit::util
