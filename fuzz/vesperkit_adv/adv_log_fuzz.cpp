// Arbitrary save data loaded as an ADV log. Beyond crashes and leaks, it checks that what loaded
// saves as data that loads as the same log and saves as the same ints.
#include <cstdlib>

#include "save_ints.h"
#include "vesperkit/adv/adv_log_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace va = vesperkit::adv;
    const auto loaded = va::decode_adv_log(save_ints(data, size));
    if (!loaded) return 0;
    va::AdvLogList log;
    log.replace(loaded->pages, loaded->enabled);
    (void)log.page_count();
    const std::vector<int32_t> saved = va::encode_adv_log(log);
    const auto again = va::decode_adv_log(saved);
    if (!again || again->pages != loaded->pages || again->enabled != loaded->enabled) std::abort();
    va::AdvLogList second;
    second.replace(again->pages, again->enabled);
    if (va::encode_adv_log(second) != saved) std::abort();
    return 0;
}
