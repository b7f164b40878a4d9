// The compact cell store against a plain table of strings: lookups in any order, changes (enough
// of them to be folded into the buffer), rows without cells and reshapes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "vesperkit/util/csv_cells.h"

namespace {

using vesperkit::util::CsvCells;
using vesperkit::util::CsvTable;

CsvCells build(const CsvTable& table) {
    CsvCells cells;
    for (const auto& row : table) {
        for (const auto& cell : row) EXPECT_TRUE(cells.add_cell(cell));
        EXPECT_TRUE(cells.end_row());
    }
    return cells;
}

void expect_same(const CsvCells& cells, const CsvTable& table, const std::string& context) {
    ASSERT_EQ(cells.row_count(), table.size()) << context;
    size_t widest = 0;
    for (size_t r = 0; r < table.size(); ++r) {
        widest = std::max(widest, table[r].size());
        ASSERT_EQ(cells.row_size(r), table[r].size()) << context << ", row " << r;
    }
    EXPECT_EQ(cells.widest(), widest) << context;
    EXPECT_EQ(cells.to_table(), table) << context;
}

TEST(CsvCells, LookupsAndChangesMatchAPlainTable) {
    const uint32_t seed = std::random_device{}();
    std::mt19937 random(seed);
    auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    // Rows of 0 to 6 cells, past several index blocks; now and then a cell around the length
    // where it no longer fits its entry word, or one that ends in a CR of its own (which a row's
    // last cell would otherwise lose as the CR of a line end).
    CsvTable table(700);
    for (size_t r = 0; r < table.size(); ++r) {
        table[r].resize(below(7));
        for (auto& cell : table[r]) {
            const size_t length = below(100) == 0 ? (below(2) ? 16380 : 32765) + below(4) : below(4);
            cell = std::string(length, static_cast<char>('a' + below(26)));
            if (below(10) == 0) cell += '\r';
        }
    }
    CsvCells cells = build(table);
    expect_same(cells, table, "built, seed " + std::to_string(seed));

    // More changes than the store keeps beside its buffer, so some are folded in on the way.
    for (int step = 0; step < 12000; ++step) {
        const size_t row = below(table.size() + 2);
        const size_t column = below(8);
        const bool exists = row < table.size() && column < table[row].size();
        const std::string context = "seed " + std::to_string(seed) + ", step " + std::to_string(step) + ", cell " +
                                    std::to_string(row) + "," + std::to_string(column);
        if (below(2) == 0) {
            const std::string text = std::to_string(step) + std::string(below(3), 'x');
            ASSERT_EQ(cells.set(row, column, text), exists) << context;
            if (exists) table[row][column] = text;
        } else {
            const auto cell = cells.cell(row, column);
            ASSERT_EQ(cell.has_value(), exists) << context;
            if (exists) {
                ASSERT_EQ(*cell, table[row][column]) << context;
            }
        }
    }
    expect_same(cells, table, "changed, seed " + std::to_string(seed));

    // Reshapes keep what lies inside both shapes, changed cells included.
    struct Shape {
        size_t rows, columns;
    };
    for (const Shape shape : {Shape{700, 3}, Shape{40, 0}, Shape{900, 8}, Shape{0, 4}}) {
        const auto reshaped = cells.reshaped(shape.rows, shape.columns);
        ASSERT_TRUE(reshaped.has_value());
        CsvTable expected(shape.rows, vesperkit::util::CsvRow(shape.columns));
        for (size_t r = 0; r < std::min(shape.rows, table.size()); ++r)
            for (size_t c = 0; c < std::min(shape.columns, table[r].size()); ++c) expected[r][c] = table[r][c];
        expect_same(*reshaped, expected, "reshaped to " + std::to_string(shape.rows) + "x" +
                                             std::to_string(shape.columns) + ", seed " + std::to_string(seed));
    }
}

}  // namespace
