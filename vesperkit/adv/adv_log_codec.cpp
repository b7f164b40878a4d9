/*
 * Encodes an AdvLogList as a flat int sequence and decodes that sequence back, rejecting data that
 * does not fit the format. Both directions go through IntSaveWriter and IntSaveReader in the same
 * field order, so a change to one side has to be mirrored in the other.
 */
#include "vesperkit/adv/adv_log_codec.h"

#include "vesperkit/adv/int_save_reader.h"
#include "vesperkit/adv/int_save_writer.h"

namespace vesperkit::adv {
namespace {

constexpr char kMagic[4] = {'A', 'D', 'L', 0};
// A page takes at least its line count, one line's closing 0 and its voice.
constexpr size_t kMinPageElements = 3;

}  // namespace

std::vector<int32_t> encode_adv_log(const AdvLogList& log) {
    IntSaveWriter out;
    out.put_header(kMagic);
    out.put(static_cast<int32_t>(log.pages().size()));
    for (const AdvLogPage& page : log.pages()) {
        out.put(static_cast<int32_t>(page.lines.size()));
        for (const std::string& line : page.lines) out.put_string(line);
        out.put(page.voice);
    }
    out.put_bool(log.is_enable());
    return out.data();
}

std::optional<DecodedAdvLog> decode_adv_log(std::span<const int32_t> data) {
    IntSaveReader in(data);
    size_t pages = 0;
    // read_count checks the page count against the data left, at kMinPageElements ints per page,
    // so an oversized count fails here before any page is built.
    if (!in.read_header(kMagic) || !in.read_count(pages, kMinPageElements)) return std::nullopt;
    DecodedAdvLog log;
    for (size_t p = 0; p < pages; ++p) {
        AdvLogPage page;
        size_t lines = 0;
        // A line takes at least its closing 0.
        if (!in.read_count(lines, 1) || lines == 0) return std::nullopt;
        // This resize stays bounded because read_count already checked the line count against the
        // remaining data.
        page.lines.resize(lines);
        for (std::string& line : page.lines)
            if (!in.read_string(line)) return std::nullopt;
        if (!in.read(page.voice)) return std::nullopt;
        log.pages.push_back(std::move(page));
    }
    if (!in.read_bool(log.enabled)) return std::nullopt;
    // Restores the never-empty rule that AdvLogList::replace relies on for its later back() calls.
    if (log.pages.empty()) log.pages.emplace_back();
    return log;
}

}  // namespace vesperkit::adv
