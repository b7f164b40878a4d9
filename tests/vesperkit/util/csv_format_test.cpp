// Bytes of a CSV file to rows of cells and back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "vesperkit/util/csv_format.h"

namespace {

using vesperkit::util::CsvRow;
using vesperkit::util::CsvTable;

CsvTable parse(std::string_view bytes) {
    const vesperkit::util::CsvCells cells = vesperkit::util::parse_csv(bytes);
    CsvTable table = cells.to_table();
    size_t expected_widest = 0;
    for (const auto& row : table) expected_widest = std::max(expected_widest, row.size());
    EXPECT_EQ(cells.widest(), expected_widest) << "widest row of " << testing::PrintToString(std::string(bytes));
    EXPECT_EQ(cells.row_count(), table.size());
    return table;
}

std::string format(const CsvTable& table) {
    vesperkit::util::CsvCells cells;
    for (const auto& row : table) {
        for (const auto& cell : row) EXPECT_TRUE(cells.add_cell(cell));
        EXPECT_TRUE(cells.end_row());
    }
    return vesperkit::util::format_csv(cells);
}

// Shift-JIS characters whose trail bytes are a backslash and a vertical bar.
const std::string kHyou = "\x95\x5C";  // 表
const std::string kPo = "\x83\x7C";    // ポ

struct ParseCase {
    const char* name;
    std::string bytes;
    CsvTable rows;
};

TEST(CsvParse, LinesAndCells) {
    const std::string long_line(10000, 'x');
    const ParseCase cases[] = {
        {"crlf", "a,b\r\nc\r\n", {{"a", "b"}, {"c"}}},
        {"lf", "a,b\nc\n", {{"a", "b"}, {"c"}}},
        {"mixed ends, no final line end", "a\r\nb\nc", {{"a"}, {"b"}, {"c"}}},
        {"lone cr stays in the cell", "a\rb\r\nc\r", {{"a\rb"}, {"c\r"}}},
        {"cr before crlf", "a\r\r\n", {{"a\r"}}},
        {"empty file", "", {}},
        {"one line end", "\r\n", {{""}}},
        {"empty line in the middle", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
        {"trailing comma", "x,\r\n", {{"x", ""}}},
        {"only a comma", ",", {{"", ""}}},
        {"quoted comma", "\"a,b\",c", {{"a,b", "c"}}},
        {"doubled quote alone", "\"\"", {{"\""}}},
        {"doubled quote inside", "a\"\"b,\"c\"\"d\"", {{"a\"b", "c\"d"}}},
        {"stray quote keeps the comma", "a\"b,c\r\nd", {{"ab,c"}, {"d"}}},
        {"three quotes", "\"\"\"", {{"\""}}},
        {"stray closing quote", "ab\",c", {{"ab,c"}}},
        {"zero byte ends the line", std::string("a\0b,c\r\nd", 8), {{"a"}, {"d"}}},
        {"shift-jis trail bytes", kHyou + "," + kPo + "\r\n\"" + kHyou + "," + kPo + "\"",
         {{kHyou, kPo}, {kHyou + "," + kPo}}},
        {"10000-byte line", long_line + "\r\nnext\r\n", {{long_line}, {"next"}}},
        {"10000-byte line at the end", "first\n" + long_line + "," + long_line, {{"first"}, {long_line, long_line}}},
        {"quoted cell over two lines", "\"a\nb\",c\r\nd", {{"a\nb", "c"}, {"d"}}},
        {"quoted cell keeps its crlf", "\"a\r\n\r\nb\"\r\n", {{"a\r\n\r\nb"}}},
        {"quote closed on a later line", "a\"b\nc\"d,e", {{"ab\ncd", "e"}}},
        {"quote never closed ends at its line", "a\"b,c\r\nd,e\r\n", {{"ab,c"}, {"d", "e"}}},
        {"zero byte inside a quoted cell ends the row", std::string("\"a\0\nb\"\nc", 9), {{"a"}, {"b"}, {"c"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse(c.bytes), c.rows) << c.name;
}

// Files whose cells hold no comma or quote come back byte for byte, line ends as CR LF.
TEST(CsvFormat, PlainFilesRoundTripByteForByte) {
    const std::string wide_row = [] {
        std::string row;
        for (int i = 0; i < 2000; ++i) {
            if (i) row += ',';
            row += std::to_string(i * 7919);
        }
        return row;
    }();
    const std::string files[] = {
        "a,b\r\nc\r\n",
        "\r\n",
        "x,\r\n,\r\n\r\nend\r\n",
        kHyou + "," + kPo + "\\" + kHyou + "\r\n" + "\x82\xA0\x82\xA2,\x81\x5C\x81\x7C\r\n",
        std::string(10000, 'y') + "\r\n" + wide_row + "\r\nlast\r\n",
        "cr\rinside,x\r\r\n",
    };
    for (const auto& file : files) EXPECT_EQ(format(parse(file)), file) << file.size();
}

TEST(CsvFormat, LineEndsAreWrittenAsCrLfAfterEveryRow) {
    EXPECT_EQ(format(parse("a\nb")), "a\r\nb\r\n");
    EXPECT_EQ(format({}), "");
    // A row without cells (a reshape to no columns) is an empty line.
    EXPECT_EQ(format({{}, {"a"}, {}}), "\r\na\r\n\r\n");
}

TEST(CsvFormat, CellsWithCommasOrQuotesAreQuotedAndReadBackUnchanged) {
    struct Case {
        std::string cell;
        std::string written;
    };
    const Case cases[] = {
        {"a,b", "\"a,b\""},
        {"a\"b", "\"a\"\"b\""},
        {",", "\",\""},
        {"\"a", "\"\"\"a\""},
        {"a\"", "\"a\"\"\""},
        {"\",", "\"\"\",\""},
        {"x\"\",y", "\"x\"\"\"\",y\""},
        // Nothing but quotes: doubled, not enclosed, or the reader would give one quote more.
        {"\"", "\"\""},
        {"\"\"\"", "\"\"\"\"\"\""},
        {kHyou + "," + kPo, "\"" + kHyou + "," + kPo + "\""},
        {"a\nb", "\"a\nb\""},
        {"\r\n", "\"\r\n\""},
        {"\"\n", "\"\"\"\n\""},
        {"a\rb", "a\rb"},
        {"plain", "plain"},
        {"", ""},
    };
    CsvRow row;
    for (const auto& c : cases) {
        std::string written;
        vesperkit::util::encode_csv_cell(c.cell, written);
        EXPECT_EQ(written, c.written) << c.cell;
        // Alone on its row and between neighbours.
        EXPECT_EQ(parse(format({{c.cell}})), (CsvTable{{c.cell}})) << c.cell;
        EXPECT_EQ(parse(format({{"<", c.cell, ">"}})), (CsvTable{{"<", c.cell, ">"}})) << c.cell;
        row.push_back(c.cell);
    }
    const CsvTable table{row, {"after"}};
    EXPECT_EQ(parse(format(table)), table);
}

// Any table of cells without zero bytes is read back as it was written. Cells are drawn from the
// bytes that matter to the format, Shift-JIS lead bytes right before a comma or a quote included.
TEST(CsvFormat, RandomTablesRoundTrip) {
    const std::string pieces[] = {",", "\"", "\"\"", "\r", "\n", "\r\n", "\n\r", "a", "xyz", " ", "\x81,",
                                  "\x82\"", "\xE0,", "\x9F\"", "\xFC", kHyou, kPo, "\x81", ",\"", "\"\n\""};
    const uint32_t seed = std::random_device{}();
    std::mt19937 random(seed);
    auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    for (int round = 0; round < 2000; ++round) {
        CsvTable table(below(5));
        for (auto& row : table) {
            row.resize(1 + below(4));
            for (auto& cell : row) {
                // Empty cells are common: a third of them.
                const size_t count = below(3) == 0 ? 0 : 1 + below(4);
                for (size_t i = 0; i < count; ++i) cell += pieces[below(std::size(pieces))];
            }
        }
        const std::string written = format(table);
        ASSERT_EQ(parse(written), table) << "seed " << seed << ", round " << round << ", file "
                                         << testing::PrintToString(written);
    }
}

}  // namespace
