// The fast scans under the CSV reader against the byte-by-byte reference: random files of commas,
// quotes, line ends of both kinds, zero bytes and double-byte text (lead bytes right before the
// stops included), with plain runs around the 16- and 64-byte blocks the fast scans read, must give
// the same tables byte for byte.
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
    ~ScanChoice() {
        vesperkit::util::use_reference_csv_scan(!fast_);
#if defined(__x86_64__)
        vesperkit::util::use_sse2_csv_scan(false);
#endif
    }

private:
    bool fast_;
};

enum class Scan { kReference, kSse2, kWide };

// The scans this processor runs: the reference, the SSE2 scan and, where the processor has it,
// the AVX-512 one.
std::vector<Scan> scans() {
    std::vector<Scan> all{Scan::kReference};
#if defined(__SSE2__)
    all.push_back(Scan::kSse2);
#endif
#if defined(__x86_64__)
    vesperkit::util::use_sse2_csv_scan(false);
    if (vesperkit::util::csv_wide_scan()) all.push_back(Scan::kWide);
#endif
    return all;
}

const char* name_of(Scan scan) {
    switch (scan) {
    case Scan::kReference: return "reference";
    case Scan::kSse2: return "sse2";
    default: return "avx-512";
    }
}

CsvCells parse(const std::string& bytes, Scan scan) {
    vesperkit::util::use_reference_csv_scan(scan == Scan::kReference);
#if defined(__x86_64__)
    vesperkit::util::use_sse2_csv_scan(scan == Scan::kSse2);
#endif
    return vesperkit::util::parse_csv(bytes);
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
    // Some tables are thick with quoted cells, so that many blocks in a row hold them.
    const size_t quote_odds = below(3) == 0 ? 3 : 40;
    for (size_t i = 0; i < cells; ++i) {
        const size_t length = below(20) == 0 ? 16 + below(80) : below(6);
        for (size_t n = 0; n < length; ++n) out += plain[below(plain.size())];
        if (below(quote_odds) == 0) {
            // Quoted cells short and long (over a block edge), doubled quotes at their ends, an odd
            // quote that runs on into the next cells, a line feed between quotes.
            switch (below(5)) {
            case 0: out += "\"x,\"\"y\""; break;
            case 1: out += "\"" + std::string(below(90), 'q') + ",\"\"\""; break;
            case 2: out += "\"\"\"\""; break;
            case 3: out += "a\"b"; break;
            default: out += "\"a\nb\""; break;
            }
        }
        switch (below(40)) {
        case 0: break;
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

// Whether each fast scan reads `bytes` as the reference does, the rows read through the index too
// when `through_index`; a failed comparison is described with `context`.
void expect_reference_tables(const std::string& bytes, const std::vector<Scan>& fast_scans, bool through_index,
                             const std::string& context) {
    const CsvCells reference = parse(bytes, Scan::kReference);
    const vesperkit::util::CsvTable reference_rows = reference.to_table();
    for (const Scan scan : fast_scans) {
        const CsvCells fast = parse(bytes, scan);
        const vesperkit::util::CsvTable fast_rows = fast.to_table();
        const vesperkit::util::CsvTable fast_indexed = through_index ? indexed_rows(fast) : reference_rows;
        if (fast_rows == reference_rows && fast_indexed == reference_rows && fast.row_count() == reference.row_count() &&
            fast.widest() == reference.widest() && fast.text_bytes() == reference.text_bytes())
            continue;
        // Printing the file costs more than reading it, so only a failed round is described.
        SCOPED_TRACE(std::string(name_of(scan)) + ", " + context + ", file " + testing::PrintToString(bytes));
        ASSERT_EQ(fast_rows, reference_rows);
        ASSERT_EQ(fast_indexed, reference_rows);
        ASSERT_EQ(fast.row_count(), reference.row_count());
        ASSERT_EQ(fast.widest(), reference.widest());
        ASSERT_EQ(fast.text_bytes(), reference.text_bytes());
    }
}

// Long tables with nothing that stops the fast reader (no zero byte, no line feed between quotes),
// so that its index pass takes thousands of groups of entries in a row: index blocks that start in
// any row of a group, quoted cells, runs of blank lines between groups of cells, and now and then a
// row wider than every row before it, inside a group or across groups. Dense tables, of cells of
// a byte or none, hold more entries than the reader first makes room for.
std::string long_table(std::mt19937& random, bool dense) {
    auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    const size_t longest_plain = dense ? 2 : 8;
    static const std::string plain = std::string("abc019 \r") + "\x81\x82\x95\xE0\xFC\x40";
    std::string out;
    while (out.size() < 100000) {
        const size_t cells = below(50) == 0 ? 1 + below(60) : 1 + below(10);
        for (size_t c = 0; c < cells; ++c) {
            if (c != 0) out += ',';
            switch (below(dense ? 200 : 12)) {
            case 0: out += "\"x,\"\"y\""; break;
            case 1:
                // Appended piece by piece: GCC 12 at -O3 misreads a joined + as an overlapping copy.
                out += '"';
                out.append(below(90), 'q');
                out += "\"\"\"";
                break;
            default:
                for (size_t n = below(longest_plain); n > 0; --n) out += plain[below(plain.size())];
                break;
            }
        }
        const std::string line_end = below(2) ? "\r\n" : "\n";
        out += line_end;
        if (below(300) == 0) {
            for (size_t n = 20 + below(180); n > 0; --n) out += line_end;
        }
    }
    return out;
}

TEST(CsvScan, FastReadersGiveTheReferenceTables) {
#if !defined(__SSE2__)
    GTEST_SKIP() << "no fast scan on this processor";
#endif
    const ScanChoice restore;
    const std::vector<Scan> all = scans();
    const std::vector<Scan> fast_scans(all.begin() + 1, all.end());
    const uint32_t seed = std::random_device{}();
    std::mt19937 random(seed);
    // Tables are longer than the other files: fewer rounds of them take as many blocks.
    constexpr int kLongRounds = 4;
    constexpr int kTableRounds = kLongRounds + 1500;
    for (int round = 0; round < kTableRounds + 20000; ++round) {
        const std::string bytes = round < kLongRounds    ? long_table(random, round % 2 == 1)
                                  : round < kTableRounds ? random_table(random)
                                                         : random_file(random);
        // Only tables hold runs of blank lines, which the fast readers add to the index at once.
        expect_reference_tables(bytes, fast_scans, round < kTableRounds,
                                "seed " + std::to_string(seed) + ", round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

// Files that put the table's rarer entries where they meet the fast reader's edges: blank lines
// begun at every row count around the index blocks, cells around the longest stride an entry word
// holds, CRs at the very start and end, quoted cells at the marks of where cells begin, a quoted
// cell over several lines and a zero byte in the middle of long plain stretches. Both scans must
// give the expected table, cell by cell through the index too.
TEST(CsvScan, EdgeFilesGiveTheExpectedTables) {
    const ScanChoice restore;
    struct Case {
        std::string name;
        std::string bytes;
        vesperkit::util::CsvTable rows;
    };
    std::vector<Case> cases;
    for (const size_t before : {0, 1, 31, 32, 33, 70}) {
        Case c{"blank lines after " + std::to_string(before) + " rows", "", {}};
        for (size_t r = 0; r < before; ++r) {
            // Appended, not joined with +: GCC 12 at -O3 misreads "x" + a temporary string as an
            // overlapping copy.
            const std::string cell = std::string("x").append(std::to_string(r));
            c.bytes.append(cell).append("\n");
            c.rows.push_back({cell});
        }
        for (const char* line_end : {"\n", "\r\n"}) {
            for (int r = 0; r < 200; ++r) c.bytes += line_end;
            c.rows.insert(c.rows.end(), 200, {""});
            c.bytes += "y,\r\n";
            c.rows.push_back({"y", ""});
        }
        c.bytes += "z";
        c.rows.push_back({"z"});
        cases.push_back(c);
    }
    for (const size_t length : {16380, 16381, 16382, 16383, 32767, 40000}) {
        const std::string cell(length, 'L');
        cases.push_back({"cell of " + std::to_string(length) + " bytes",
                         "a," + cell + "\r\n" + cell + ",b\n\"" + cell + "\"\r\n" + cell,
                         {{"a", cell}, {cell, "b"}, {cell}, {cell}}});
    }
    cases.push_back({"cr at the start", "\r\n\ra\r\n" + std::string(100, 'p') + "\r", {{""}, {"\ra"}, {std::string(100, 'p') + "\r"}}});
    cases.push_back({"cr before the end", "a,\r", {{"a", "\r"}}});
    cases.push_back({"quoted cell with its own cr at the end", "\"q\"\r", {{"q\r"}}});
    {
        // More rows than an index block, and more blocks holding quoted cells than are unescaped
        // in one batch.
        Case c{"quoted cells at the marks", "", {}};
        for (int r = 0; r < 40; ++r) {
            std::vector<std::string> row;
            for (int i = 0; i < 100; ++i) {
                const bool quoted = i % 32 == 0 || i % 32 == 31 || i % 32 == 1 || i == 99;
                c.bytes += quoted ? "\"q,\"\"" + std::to_string(i) + "\"" : std::to_string(i);
                row.push_back(quoted ? "q,\"" + std::to_string(i) : std::to_string(i));
                c.bytes += i == 99 ? "\r\n" : ",";
            }
            c.rows.push_back(row);
        }
        cases.push_back(c);
    }
    {
        // Quoted cells of every length up to past a block, so their quotes, doubled quotes and
        // ends fall on every position of a block; the first cell of each row is quoted.
        Case c{"quoted cells over block edges", "", {}};
        std::vector<std::string> row;
        for (int i = 0; i < 300; ++i) {
            const std::string text(static_cast<size_t>(1 + i % 70), static_cast<char>('a' + i % 26));
            c.bytes += "\"" + text + "\"\"" + (i % 3 == 0 ? ",\"\"\"" : "\"");
            row.push_back(text + "\"" + (i % 3 == 0 ? ",\"" : ""));
            const bool row_end = i % 9 == 8;
            c.bytes += row_end ? (i % 2 ? "\r\n" : "\n") : ",";
            if (row_end) {
                c.rows.push_back(row);
                row.clear();
            }
        }
        c.bytes += "z";
        row.push_back("z");
        c.rows.push_back(row);
        cases.push_back(c);
    }
    const std::string plain(150, 'p');
    cases.push_back({"quoted cell over lines", plain + ",\"a\nb\r\nc\"," + plain + "\n\"d\n" + plain,
                     {{plain, "a\nb\r\nc", plain}, {"d"}, {plain}}});
    {
        // One entry a byte, the most a file can hold: the room for entry words, reserved for longer
        // cells, grows while the file is read, in the middle of the fast reader's blocks.
        Case c{"a cell every byte", "", {}};
        for (int r = 0; r < 3000; ++r) {
            c.bytes.append(r % 3 == 0 ? 20 : 30, ',').append(r % 3 == 0 ? "\n" : "\r\n");
            c.rows.emplace_back(r % 3 == 0 ? 21 : 31, "");
        }
        cases.push_back(c);
    }
    cases.push_back({"zero byte in plain stretches", plain + "," + plain + std::string(1, '\0') + plain + ",x\n" + plain,
                     {{plain, plain}, {plain}}});

    for (const Scan scan : scans()) {
        for (const Case& c : cases) {
            const CsvCells cells = parse(c.bytes, scan);
            const std::string context = c.name + ", " + name_of(scan);
            EXPECT_EQ(cells.to_table(), c.rows) << context;
            EXPECT_EQ(indexed_rows(cells), c.rows) << context;
            size_t widest = 0;
            for (const auto& row : c.rows) widest = std::max(widest, row.size());
            EXPECT_EQ(cells.widest(), widest) << context;
        }
    }
}

// Blank lines the fast reader keeps as runs still read, change and reshape one cell at a time.
TEST(CsvScan, BlankRunsChangeAndReshapeLikeOtherRows) {
    const ScanChoice restore;
    std::string bytes = "a,b\n";
    vesperkit::util::CsvTable rows{{"a", "b"}};
    for (int r = 0; r < 300; ++r) bytes += r < 150 ? "\n" : "\r\n";
    rows.insert(rows.end(), 300, {""});
    bytes += "c\n";
    rows.push_back({"c"});
    CsvCells cells = parse(bytes, scans().back());
    // Rows inside runs, at their first and last rows and across index blocks.
    for (const size_t row : {1, 2, 31, 32, 33, 64, 150, 151, 152, 299, 300}) {
        const std::string text = "set" + std::to_string(row);
        ASSERT_TRUE(cells.set(row, 0, text));
        EXPECT_FALSE(cells.set(row, 1, "no such cell"));
        rows[row][0] = text;
        EXPECT_EQ(cells.cell(row, 0).value_or("missing"), text);
        EXPECT_EQ(cells.row_size(row), 1u);
    }
    EXPECT_EQ(cells.to_table(), rows);
    EXPECT_EQ(indexed_rows(cells), rows);
    // Saved and read again, the changed table is the same.
    const std::string saved = vesperkit::util::format_csv(cells);
    EXPECT_EQ(parse(saved, Scan::kReference).to_table(), rows);

    const auto reshaped = cells.reshaped(rows.size() + 2, 2);
    ASSERT_TRUE(reshaped.has_value());
    vesperkit::util::CsvTable expected = rows;
    for (auto& row : expected) row.resize(2);
    expected.resize(rows.size() + 2, {"", ""});
    EXPECT_EQ(reshaped->to_table(), expected);
    EXPECT_EQ(indexed_rows(*reshaped), expected);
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
