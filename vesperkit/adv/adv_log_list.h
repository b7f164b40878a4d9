#pragma once
// The ADV log: the adventure text scripts hand over, page by page and line by line, with one voice
// number a page, kept so that scripts can show earlier messages and replay their voices. It only
// stores what scripts add. Never empty: a page always has a line, the log always has a page; the
// last page's last line is the one being written.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace vesperkit::adv {

struct AdvLogPage {
    std::vector<std::string> lines{std::string()};  // bytes in the script's code page
    int32_t voice = 0;

    friend bool operator==(const AdvLogPage&, const AdvLogPage&) = default;
};

class AdvLogList {
public:
    static constexpr size_t kMaxPages = 1000;

    AdvLogList() = default;

    void set_enable(bool on) { enabled_ = on; }
    bool is_enable() const { return enabled_; }

    // Each does nothing while logging is off.
    void add_text(const std::string& text);
    void add_new_line();
    // A fresh page; then the oldest pages go while there are more than kMaxPages.
    void add_new_page();
    void add_voice(int32_t voice);

    // One fresh page, logging on.
    void clear();

    // Pages, less the last one while it holds nothing (one empty line): what has been written.
    int page_count() const;
    // Lines of the page, less the last one while it is empty. 0 for a page that does not exist.
    int line_count(int page) const;
    // The line's text; empty for a page or line that does not exist.
    const std::string& text(int page, int line) const;
    int32_t voice(int page) const;  // 0 for a page that does not exist

    const std::deque<AdvLogPage>& pages() const { return pages_; }
    // Takes a loaded log whole. Callers never hand over an empty page list or a page without lines.
    void replace(std::deque<AdvLogPage> pages, bool enabled);

private:
    const AdvLogPage* page_at(int page) const;

    std::deque<AdvLogPage> pages_{AdvLogPage{}};
    bool enabled_ = true;
};

}  // namespace vesperkit::adv
