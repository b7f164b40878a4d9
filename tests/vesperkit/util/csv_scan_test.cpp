// The fast scan under the CSV reader against the byte-by-byte reference: random files of commas,
// quotes, line ends of both kinds, zero bytes and double-byte text (lead bytes right before the
// stops included), with plain runs around the 16-byte blocks the fast scan reads, must give the
// same tables byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "vesperkit/util/csv_format.h"
#include "vesperkit/util/csv_scan.h"

namespace {

using vesperkit::util::CsvCells;

// Restores the scan the process chose when the test ends.
class ScanChoice {
public:
    ScanChoice() : fast_(vesperkit::util::csv_fast_scan()) {}
    ~ScanChoice() { vesperkit::util::use_reference_csv_scan(!fast_); }

private:
    bool fast_;
};

CsvCells parse(const std::string& bytes, bool reference) {
    vesperkit::util::use_reference_csv_scan(reference);
    return vesperkit::util::parse_csv(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::string random_file(std::mt19937& random) {
    auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    // Plain bytes: ASCII, lead bytes of double-byte text, a lone CR (text when no LF follows).
    static const std::string plain = std::string("abcXYZ019 \t\\|\r") + "\x81\x82\x83\x95\xE0\xFC\xA0\x40\x7C\x5C";
    static const std::string stops = std::string(",\"\n", 3) + std::string(1, '\0');
    std::string out;
    const size_t pieces = below(80);
    for (size_t i = 0; i < pieces; ++i) {
        switch (below(8)) {
        case 0: {
            // A run that ends on either side of a block boundary.
            const size_t length = 16 * (1 + below(4)) + below(3) - 1;
            for (size_t n = 0; n < length; ++n) out += plain[below(plain.size())];
            break;
        }
        case 1: out += "\r\n"; break;
        case 2: out += "\"\""; break;
        case 3: out += std::string(1, plain[14 + below(6)]) + stops[below(4)]; break;  // lead byte, stop
        case 4: out += stops[below(stops.size() - (below(10) == 0 ? 0 : 1))]; break;   // zero bytes rarely
        default:
            for (size_t n = below(12); n > 0; --n) out += plain[below(plain.size())];
            break;
        }
    }
    return out;
}

// Files as tables mostly are: long stretches of short cells without quotes, which the fast reader
// takes 64 bytes at a time from where the commas and line feeds stand, broken now and then by a
// quoted cell or a zero byte that it leaves to the byte-by-byte reader. CR LF and lone LF line
// ends, lone CRs, empty cells, blank lines and lead bytes before the stops fall on every position
// of a block.
std::string random_table(std::mt19937& random) {
    auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    static const std::string plain = std::string("abc019 \r") + "\x81\x82\x95\xE0\xFC\x40";
    std::string out;
    const size_t cells = below(400);
    for (size_t i = 0; i < cells; ++i) {
        const size_t length = below(20) == 0 ? 16 + below(80) : below(6);
        for (size_t n = 0; n < length; ++n) out += plain[below(plain.size())];
        switch (below(40)) {
        case 0: out += "\"x,\"\"y\""; break;
        case 1: out += std::string(1, '\0'); break;
        case 2: {
            // A run of blank lines long enough to fill whole blocks, begun at a line or mid-row.
            const std::string line_end = below(2) ? "\r\n" : "\n";
            for (size_t n = 20 + below(180); n > 0; --n) out += line_end;
            break;
        }
        default: break;
        }
        switch (below(4)) {
        case 0: out += "\r\n"; break;
        case 1: out += '\n'; break;
        default: out += ','; break;
        }
    }
    return out;
}

// The rows as the accessors find them through the table's index, last row first so that each
// lookup starts from the index rather than from the row read before.
vesperkit::util::CsvTable indexed_rows(const CsvCells& cells) {
    vesperkit::util::CsvTable rows(cells.row_count());
    for (size_t r = rows.size(); r-- > 0;) {
        for (size_t c = 0; c < cells.row_size(r); ++c) rows[r].emplace_back(cells.cell(r, c).value_or("missing"));
    }
    return rows;
}

TEST(CsvScan, FastReaderGivesTheReferenceTables) {
#if !defined(__SSE2__)
    GTEST_SKIP() << "no fast scan on this processor";
#endif
    const ScanChoice restore;
    const uint32_t seed = std::random_device{}();
    std::mt19937 random(seed);
    // Tables are longer than the other files: fewer rounds of them take as many blocks.
    constexpr int kTableRounds = 1500;
    for (int round = 0; round < kTableRounds + 20000; ++round) {
        const std::string bytes = round < kTableRounds ? random_table(random) : random_file(random);
        const CsvCells reference = parse(bytes, true);
        const CsvCells fast = parse(bytes, false);
        const vesperkit::util::CsvTable fast_rows = fast.to_table();
        const vesperkit::util::CsvTable reference_rows = reference.to_table();
        // Only tables hold runs of blank lines, which the fast reader adds to the index at once.
        const vesperkit::util::CsvTable fast_indexed = round < kTableRounds ? indexed_rows(fast) : reference_rows;
        if (fast_rows == reference_rows && fast_indexed == reference_rows && fast.row_count() == reference.row_count() &&
            fast.widest() == reference.widest() && fast.text_bytes() == reference.text_bytes())
            continue;
        // Printing the file costs more than reading it, so only a failed round is described.
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) + ", file " +
                     testing::PrintToString(bytes));
        ASSERT_EQ(fast_rows, reference_rows);
        ASSERT_EQ(fast_indexed, reference_rows);
        ASSERT_EQ(fast.row_count(), reference.row_count());
        ASSERT_EQ(fast.widest(), reference.widest());
        ASSERT_EQ(fast.text_bytes(), reference.text_bytes());
    }
}

// The last quote decides whether a quoted cell may run over a line end: at every start and end of
// a buffer longer than two blocks.
TEST(CsvScan, LastQuoteMatchesTheReference) {
#if !defined(__SSE2__)
    GTEST_SKIP() << "no fast scan on this processor";
#else
    const uint32_t seed = std::random_device{}();
    std::mt19937 random(seed);
    for (int round = 0; round < 50; ++round) {
        std::string text = random_file(random);
        text.resize(std::max<size_t>(text.size(), 40), 'x');
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        for (size_t begin = 0; begin < 20; ++begin) {
            for (size_t end = begin; end <= text.size(); ++end) {
                SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) + ", bytes " +
                             std::to_string(begin) + ".." + std::to_string(end));
                ASSERT_EQ(vesperkit::util::Sse2CsvScan::last_quote(bytes + begin, bytes + end),
                          vesperkit::util::ReferenceCsvScan::last_quote(bytes + begin, bytes + end));
            }
        }
    }
#endif
}

}  // namespace
