// The table object: files, cells, numbers and reshaping.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/faults.h"
#include "support/temp_dir.h"
#include "vesperkit/util/csv_file.h"

namespace {

using vesperkit::util::CsvTable;

// unique_ptr deleter that drops the table's reference through Release instead of deleting it.
struct Releaser {
    void operator()(CCSVFile* csv) const { csv->Release(); }
};
using Table = std::unique_ptr<CCSVFile, Releaser>;

// New table filled from bytes, with no path. The default empty bytes give an empty table, and
// save() then has nothing to write to.
Table make_table(std::string_view bytes = {}) {
    Table csv(new CCSVFile);
    csv->load_bytes(bytes);
    return csv;
}

// An unopened stream yields no characters, so a missing file reads as the empty string.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Binary mode keeps the line ends exactly as given.
void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class CsvFileTest : public testing::Test {
protected:
    // Heals every fault after each test, so one armed in a failing test cannot reach the next.
    void TearDown() override { platform::heal_all(); }
    test_support::TempDir dir;
};

TEST_F(CsvFileTest, LoadReadsTheFileNamedByAScriptPath) {
    std::filesystem::create_directory(dir / "data");
    write_file(dir / "data/table.csv", "a,b\r\nc");
    Table csv = make_table();
    // The script writes backslashes.
    const std::string script_path = dir.path() + "\\data\\table.csv";
    ASSERT_TRUE(csv->load(script_path.c_str()));
    EXPECT_EQ(csv->path(), script_path);
    // The last line has no line end and still becomes the row {"c"}.
    EXPECT_EQ(csv->rows(), (CsvTable{{"a", "b"}, {"c"}}));
    EXPECT_EQ(csv->count_lines(), 2);
    // count_columns is the widest row: 2 here, even though row 1 has one cell.
    EXPECT_EQ(csv->count_columns(), 2);
    EXPECT_EQ(csv->cell(1, 1), std::nullopt);
    ASSERT_NE(csv->cell(1, 0), std::nullopt);
    EXPECT_EQ(*csv->cell(1, 0), "c");
}

TEST_F(CsvFileTest, AnUnreadableFileLeavesAnEmptyTableAndKeepsItsPath) {
    // Starts with a row so the failed load can be seen to clear it.
    Table csv = make_table("old,row\r\n");
    const std::string missing = dir / "missing.csv";
    EXPECT_FALSE(csv->load(missing.c_str()));
    EXPECT_EQ(csv->count_lines(), 0);
    EXPECT_EQ(csv->count_columns(), 0);
    EXPECT_EQ(csv->path(), missing);
    // Saving then writes that same path.
    ASSERT_TRUE(csv->save());
    // save creates the missing file; an empty table writes no bytes.
    EXPECT_EQ(read_file(missing), "");

    Table folder = make_table("x");
    // Loading a folder fails and clears the table too.
    EXPECT_FALSE(folder->load(dir.path().c_str()));
    EXPECT_EQ(folder->count_lines(), 0);
    // A null path fails and resets the path to empty.
    EXPECT_FALSE(folder->load(nullptr));
    EXPECT_EQ(folder->path(), "");
}

TEST_F(CsvFileTest, ALongLineNoLongerCutsTheFileShort) {
    // The 10000-byte line sits between two short ones; all three lines load, and save reproduces
    // the file exactly because it already used CR LF.
    const std::string file = "head\r\n" + std::string(10000, 'z') + ",tail\r\nafter\r\n";
    write_file(dir / "long.csv", file);
    Table csv = make_table();
    ASSERT_TRUE(csv->load((dir / "long.csv").c_str()));
    EXPECT_EQ(csv->count_lines(), 3);
    ASSERT_TRUE(csv->save());
    EXPECT_EQ(read_file(dir / "long.csv"), file);
}

TEST_F(CsvFileTest, SaveAsWritesElsewhereAndSaveStillWritesTheLoadedPath) {
    // LF line ends, so every later write shows the rewrite to CR LF.
    write_file(dir / "in.csv", "1,2\n3\n");
    Table csv = make_table();
    ASSERT_TRUE(csv->load((dir / "in.csv").c_str()));
    ASSERT_TRUE(csv->set(0, 0, "one"));
    ASSERT_TRUE(csv->save_as((dir / "out.csv").c_str()));
    EXPECT_EQ(read_file(dir / "out.csv"), "one,2\r\n3\r\n");
    // save_as leaves the loaded file alone.
    EXPECT_EQ(read_file(dir / "in.csv"), "1,2\n3\n");
    ASSERT_TRUE(csv->set(1, 0, "three"));
    // save still targets in.csv, the loaded path, not the last save_as target.
    ASSERT_TRUE(csv->save());
    EXPECT_EQ(read_file(dir / "in.csv"), "one,2\r\nthree\r\n");
    EXPECT_EQ(read_file(dir / "out.csv"), "one,2\r\n3\r\n");
    // A null path is refused.
    EXPECT_FALSE(csv->save_as(nullptr));
}

TEST_F(CsvFileTest, AFailedSaveAnswersFalseAndKeepsThePreviousFile) {
    const std::string previous = "keep,me\r\n";
    write_file(dir / "t.csv", previous);
    Table csv = make_table();
    ASSERT_TRUE(csv->load((dir / "t.csv").c_str()));
    ASSERT_TRUE(csv->set(0, 0, "changed"));

    // Nothing loaded yet: there is no path to write.
    EXPECT_FALSE(make_table("a")->save());
    // A folder, a device that is always full, a folder that does not exist.
    EXPECT_FALSE(csv->save_as(dir.path().c_str()));
    // Writing /dev/full fails because the device is always full.
    EXPECT_FALSE(csv->save_as("/dev/full"));
    struct stat st {};
    // The device must still be a character device afterwards: the failed save must not have put a
    // regular file in its place.
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device must not be replaced by a file";
    EXPECT_FALSE(csv->save_as((dir / "no/such/folder.csv").c_str()));

    // The disk fills up while writing; the finished file cannot be put in place.
    for (const char* fault : {"file_system.write", "file_system.rename"}) {
        // Each fault is armed for just one save and healed before the file is checked.
        platform::fail(fault);
        EXPECT_FALSE(csv->save()) << fault;
        platform::heal(fault);
        EXPECT_EQ(read_file(dir / "t.csv"), previous) << fault;
    }
    // No temporary file is left behind.
    int entries = 0;
    // Only t.csv remains, so the failed saves left no other file in the folder.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1);
    // After the faults, the same unsaved change is written.
    EXPECT_TRUE(csv->save());
    EXPECT_EQ(read_file(dir / "t.csv"), "changed,me\r\n");
}

// Saving to a table reached through a symbolic link writes the file behind it; the link stays.
TEST_F(CsvFileTest, SaveThroughASymbolicLinkKeepsTheLink) {
    write_file(dir / "real.csv", "old\r\n");
    // Relative target, resolved inside the temporary folder.
    std::filesystem::create_symlink("real.csv", dir / "link.csv");
    Table csv = make_table();
    ASSERT_TRUE(csv->load((dir / "link.csv").c_str()));
    ASSERT_TRUE(csv->set(0, 0, "new"));
    ASSERT_TRUE(csv->save());
    // The link is still a link, and the target holds the new text.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.csv"));
    EXPECT_EQ(read_file(dir / "real.csv"), "new\r\n");
}

TEST_F(CsvFileTest, QuotedCellsSurviveASaveAndALoad) {
    Table csv = make_table("a,b,c\r\n");
    ASSERT_TRUE(csv->set(0, 0, "1,000"));
    ASSERT_TRUE(csv->set(0, 1, "say \"hi\""));
    ASSERT_TRUE(csv->set(0, 2, "\""));
    ASSERT_TRUE(csv->save_as((dir / "q.csv").c_str()));
    // The comma cell is enclosed in quotes; inner quotes are doubled and the cell enclosed; a lone
    // quote is written as a doubled quote with no enclosing quotes.
    EXPECT_EQ(read_file(dir / "q.csv"), "\"1,000\",\"say \"\"hi\"\"\",\"\"\r\n");
    Table back = make_table();
    ASSERT_TRUE(back->load((dir / "q.csv").c_str()));
    EXPECT_EQ(back->rows(), csv->rows());
}

// A cell holding a line end is quoted, so its row stays one row in the file and reads back whole.
TEST_F(CsvFileTest, CellsWithLineEndsKeepTheirRowsTogether) {
    Table csv = make_table("a,b\r\nc\r\n");
    ASSERT_TRUE(csv->set(0, 1, "two\nlines"));
    ASSERT_TRUE(csv->set(1, 0, "x\r\ny"));
    ASSERT_TRUE(csv->save_as((dir / "lines.csv").c_str()));
    // Both the LF cell and the CR LF cell are enclosed, so the row's own CR LF still ends each
    // row.
    EXPECT_EQ(read_file(dir / "lines.csv"), "a,\"two\nlines\"\r\n\"x\r\ny\"\r\n");
    Table back = make_table();
    ASSERT_TRUE(back->load((dir / "lines.csv").c_str()));
    EXPECT_EQ(back->rows(), (CsvTable{{"a", "two\nlines"}, {"x\r\ny"}}));
}

TEST(CsvFile, CellsAreNamedOnlyInsideTheirRow) {
    Table csv = make_table("a,b\r\nc");
    struct Case {
        int line, column;
        bool exists;
    };
    // Row 1 has one cell, row 2 does not exist, and negative indices including INT_MIN are
    // refused.
    const Case cases[] = {{0, 0, true}, {0, 1, true}, {1, 0, true}, {1, 1, false}, {2, 0, false},
                          {-1, 0, false}, {0, -1, false}, {INT_MIN, INT_MIN, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(csv->cell(c.line, c.column).has_value(), c.exists) << c.line << "," << c.column;
        // Each existing cell is set to "new" and then overwritten by set_int, which is why only 5s
        // remain.
        EXPECT_EQ(csv->set(c.line, c.column, "new"), c.exists) << c.line << "," << c.column;
        EXPECT_EQ(csv->set_int(c.line, c.column, 5), c.exists) << c.line << "," << c.column;
    }
    EXPECT_EQ(csv->rows(), (CsvTable{{"5", "5"}, {"5"}}));
}

TEST(CsvFile, NumbersAreWrittenAsSignedDecimalAndReadBack) {
    Table csv = make_table("x\r\n");
    // Covers both ends of the int range; each value reads back through get_int.
    for (const int value : {0, 7, -5, 2147483647, INT_MIN}) {
        ASSERT_TRUE(csv->set_int(0, 0, value));
        EXPECT_EQ(*csv->cell(0, 0), std::to_string(value));
        EXPECT_EQ(csv->get_int(0, 0), value);
    }
    // A cell outside the table reads as 0.
    EXPECT_EQ(csv->get_int(0, 1), 0);
    EXPECT_EQ(csv->get_int(-1, 0), 0);
    ASSERT_TRUE(csv->set(0, 0, "0x10"));
    // get_int takes the 0x prefix, so "0x10" gives 16.
    EXPECT_EQ(csv->get_int(0, 0), 16);
}

TEST(CsvFile, ReallocReshapesKeepingTheCommonCells) {
    Table csv = make_table("a,b\r\nc");
    // Growing pads every row with empty cells up to the new width.
    ASSERT_TRUE(csv->realloc(2, 3));
    EXPECT_EQ(csv->rows(), (CsvTable{{"a", "b", ""}, {"c", "", ""}}));
    EXPECT_EQ(csv->count_columns(), 3);
    // Shrinks to one column and adds an empty row.
    ASSERT_TRUE(csv->realloc(3, 1));
    EXPECT_EQ(csv->rows(), (CsvTable{{"a"}, {"c"}, {""}}));
    EXPECT_EQ(csv->count_columns(), 1);
    // With zero columns the rows stay but hold no cells; each is written as an empty line.
    ASSERT_TRUE(csv->realloc(2, 0));
    EXPECT_EQ(csv->rows(), (CsvTable{{}, {}}));
    EXPECT_EQ(csv->count_lines(), 2);
    EXPECT_EQ(csv->count_columns(), 0);
    EXPECT_EQ(csv->save_bytes(), "\r\n\r\n");
    // With zero lines no row remains, so the width reads 0 even though 5 columns were asked for.
    ASSERT_TRUE(csv->realloc(0, 5));
    EXPECT_EQ(csv->count_lines(), 0);
    EXPECT_EQ(csv->count_columns(), 0);
    EXPECT_EQ(csv->save_bytes(), "");
}

TEST(CsvFile, ReallocRefusesNegativeAndOversizedShapes) {
    Table csv = make_table("a,b\r\nc");
    const CsvTable before = csv->rows();
    const int max = static_cast<int>(CCSVFile::kMaxReallocCells);
    struct Case {
        int lines, columns;
    };
    // Negative sizes, an INT_MAX by INT_MAX shape, max+3 lines even with no columns, and max cells
    // doubled by a width or height of 2.
    const Case refused[] = {{-1, 2}, {2, -1}, {INT_MAX, INT_MAX}, {max + 3, 0}, {max, 2}, {2, max}};
    for (const auto& c : refused) {
        EXPECT_FALSE(csv->realloc(c.lines, c.columns)) << c.lines << "x" << c.columns;
        // A refused reshape leaves the rows and the width unchanged.
        EXPECT_EQ(csv->rows(), before);
        EXPECT_EQ(csv->count_columns(), 2);
    }
    // After the refusals the table still reshapes.
    EXPECT_TRUE(csv->realloc(4, 3));
    EXPECT_EQ(csv->rows(), (CsvTable{{"a", "b", ""}, {"c", "", ""}, {"", "", ""}, {"", "", ""}}));
}

// The widest row is kept with the table; every way of changing the rows must keep it right.
TEST(CsvFile, ColumnCountFollowsEveryChangeOfShape) {
    // The widest row is the middle one: 3 cells.
    Table csv = make_table("a\r\nb,c,d\r\ne,f");
    EXPECT_EQ(csv->count_columns(), 3);
    // load_bytes replaces the table, and the width follows the new rows.
    csv->load_bytes("x,y");
    EXPECT_EQ(csv->count_columns(), 2);
    // Text with commas is still a single cell, so the width stays 2.
    ASSERT_TRUE(csv->set(0, 1, "1,2,3"));
    EXPECT_EQ(csv->count_columns(), 2);
    ASSERT_TRUE(csv->realloc(1, 4));
    EXPECT_EQ(csv->count_columns(), 4);
    // Empty bytes leave no rows and a width of 0.
    csv->load_bytes("");
    EXPECT_EQ(csv->count_columns(), 0);
}

}  // namespace
