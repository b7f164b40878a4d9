#pragma once
// The ADV log's save data, as ints of a script array: "ADL" 0, version 0, the page count, then
// each page oldest first (its line count, each line as a saved string, its voice), then the
// enable flag.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vesperkit/adv/adv_log_list.h"

namespace vesperkit::adv {

std::vector<int32_t> encode_adv_log(const AdvLogList& log);

struct DecodedAdvLog {
    std::deque<AdvLogPage> pages;
    bool enabled = true;
};

// The saved log, or nothing when the data is not one: a wrong magic or version, a page without
// lines, a string without its closing 0, a flag other than 0 or 1, or data that ends early.
// A log of no pages comes back as one fresh page, as a log is never empty.
std::optional<DecodedAdvLog> decode_adv_log(std::span<const int32_t> data);

}  // namespace vesperkit::adv
