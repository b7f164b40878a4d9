/*
 * Keeps the log as a deque of pages capped at kMaxPages. The add methods write into the last line
 * of the last page, and the readers leave out a trailing empty page or line. Each method that
 * calls back() depends on the log always holding a page, and each page holding at least one line.
 */
#include "vesperkit/adv/adv_log_list.h"

namespace vesperkit::adv {
namespace {

// A static empty string, so text() can still return a reference for a page or line that does not
// exist.
const std::string kNoText;

}  // namespace

void AdvLogList::add_text(const std::string& text) {
    // Appends to the line being written, which exists because no page is ever without a line.
    if (enabled_) pages_.back().lines.back() += text;
}

void AdvLogList::add_new_line() {
    if (enabled_) pages_.back().lines.emplace_back();
}

void AdvLogList::add_new_page() {
    if (!enabled_) return;
    // The new page is at the back, so trimming from the front removes only the oldest pages.
    pages_.emplace_back();
    while (pages_.size() > kMaxPages) pages_.pop_front();
}

void AdvLogList::add_voice(int32_t voice) {
    if (enabled_) pages_.back().voice = voice;
}

void AdvLogList::clear() {
    pages_.assign(1, AdvLogPage{});
    enabled_ = true;
}

int AdvLogList::page_count() const {
    const int count = static_cast<int>(pages_.size());
    // Example: pages {"a"} and {""} give a count of 2, and line_count(1) is 0, so the result is 1.
    return line_count(count - 1) == 0 ? count - 1 : count;
}

int AdvLogList::line_count(int page) const {
    const AdvLogPage* p = page_at(page);
    if (!p) return 0;
    const int count = static_cast<int>(p->lines.size());
    // back() needs a non-empty page; a page holding only {""} gives 1 - 1 = 0.
    return p->lines.back().empty() ? count - 1 : count;
}

const std::string& AdvLogList::text(int page, int line) const {
    const AdvLogPage* p = page_at(page);
    if (!p || line < 0 || static_cast<size_t>(line) >= p->lines.size()) return kNoText;
    return p->lines[static_cast<size_t>(line)];
}

int32_t AdvLogList::voice(int page) const {
    const AdvLogPage* p = page_at(page);
    return p ? p->voice : 0;
}

void AdvLogList::replace(std::deque<AdvLogPage> pages, bool enabled) {
    pages_ = std::move(pages);
    enabled_ = enabled;
}

const AdvLogPage* AdvLogList::page_at(int page) const {
    if (page < 0 || static_cast<size_t>(page) >= pages_.size()) return nullptr;
    return &pages_[static_cast<size_t>(page)];
}

}  // namespace vesperkit::adv
