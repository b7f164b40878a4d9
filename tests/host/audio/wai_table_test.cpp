// The table file: what the writer writes reads back, and forged files are refused for their own
// reason while the loader keeps the table it had.
#include <gtest/gtest.h>

#include <fstream>

#include "host/wai_table.h"
#include "interfaces/table_loader.h"
#include "support/service_module.h"
#include "support/temp_dir.h"

namespace {

using host::WaiError;

// Version 1 and four numbers a row. Its twelve values make three rows.
std::vector<uint8_t> good_file() { return host::write_wai({1, 4, {0, 0, 5, 50, 0, 0, -1, 0, 9, 8, 7, 6}}); }

// Writes v little-endian at byte offset at. The forgeries use it to overwrite the row count at 8
// and the column count at 12.
void put_u32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(WaiTable, WhatIsWrittenReadsBack) {
    const auto bytes = good_file();
    // A 16-byte header plus twelve 4-byte values is 64 bytes.
    EXPECT_EQ(bytes.size(), 16u + 12 * 4);
    host::WaiTable table;
    ASSERT_EQ(host::parse_wai(bytes, table), WaiError::kNone);
    EXPECT_EQ(table.version, 1u);
    EXPECT_EQ(table.rows(), 3u);
    EXPECT_EQ(table.columns, 4u);
    EXPECT_EQ(table.values, (std::vector<int32_t>{0, 0, 5, 50, 0, 0, -1, 0, 9, 8, 7, 6}));
    // A table with columns but no values writes, and reads back as zero rows.
    host::WaiTable empty{0, 3, {}};
    ASSERT_EQ(host::parse_wai(host::write_wai(empty), table), WaiError::kNone);
    EXPECT_EQ(table.rows(), 0u);
}

// Columns must lie between 1 and 64: 0 and 65 are refused, 4 is taken. 0x40000003 rows times 4
// columns times 4 bytes wraps in 32 bits to exactly 48, the real data size. So that case is
// refused only if the check does not multiply in 32 bits.
TEST(WaiTable, ForgedFilesAreRefusedForTheirOwnReason) {
    struct Case {
        const char* name;
        void (*forge)(std::vector<uint8_t>&);
        WaiError want;
    } cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, WaiError::kFileTooShort},
        {"header cut", [](std::vector<uint8_t>& b) { b.resize(15); }, WaiError::kFileTooShort},
        {"magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, WaiError::kMagicWrong},
        {"no numbers a row", [](std::vector<uint8_t>& b) { put_u32(b, 12, 0); }, WaiError::kColumnsImpossible},
        {"65 numbers a row", [](std::vector<uint8_t>& b) { put_u32(b, 12, 65); }, WaiError::kColumnsImpossible},
        {"last row cut", [](std::vector<uint8_t>& b) { b.erase(b.end() - 4, b.end()); }, WaiError::kSizeMismatch},
        {"bytes after the rows", [](std::vector<uint8_t>& b) { b.push_back(0); }, WaiError::kSizeMismatch},
        {"row count too big", [](std::vector<uint8_t>& b) { put_u32(b, 8, 4); }, WaiError::kSizeMismatch},
        {"counts that wrap 32 bits", [](std::vector<uint8_t>& b) { put_u32(b, 8, 0x40000000u + 3); },
         WaiError::kSizeMismatch},
        {"row count at its maximum", [](std::vector<uint8_t>& b) { put_u32(b, 8, 0xFFFFFFFFu); }, WaiError::kSizeMismatch},
    };
    // Each case forges a fresh copy of the good file, so no forgery carries into the next case.
    for (const Case& c : cases) {
        auto bytes = good_file();
        c.forge(bytes);
        // Prefilled with values no parse would write, so a refusal that touched the table would
        // show.
        host::WaiTable table{7, 2, {1, 2}};
        EXPECT_EQ(host::parse_wai(bytes, table), c.want) << c.name;
        EXPECT_EQ(table.version, 7u) << c.name << ": a refusal changes nothing";
        EXPECT_EQ(table.values, (std::vector<int32_t>{1, 2})) << c.name;
    }
}

// One good load, then three refused ones: a short file, a missing file and a null path. The loader
// must still answer from the good table.
TEST(WaiTable, TheTableLoaderReadsTheFileAndKeepsItsTableOnARefusal) {
    test_support::TempDir dir;
    const auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
        return dir / name;
    };
    test_support::Held<IXXILoader2> loader(test_support::create_service<IXXILoader2>("Mapsel", IID_IXXILoader2));
    ASSERT_TRUE(loader);
    ASSERT_TRUE(loader->Load(write("good.wai", good_file()).c_str()));
    auto short_file = good_file();
    // At 20 bytes the file keeps its header but only one value.
    short_file.resize(20);
    EXPECT_FALSE(loader->Load(write("short.wai", short_file).c_str()));
    EXPECT_FALSE(loader->Load((dir / "missing.wai").c_str()));
    EXPECT_FALSE(loader->Load(nullptr));
    EXPECT_EQ(loader->GetVersion(), 1);
    EXPECT_EQ(loader->GetNumofRow(), 3);
    EXPECT_EQ(loader->GetNumofDWORD(), 4);
    EXPECT_EQ(loader->Get(0, 3), 50);
    EXPECT_EQ(loader->Get(2, 0), 9);
    // A row or column outside the table, such as row 3 or column -1, reads as 0.
    EXPECT_EQ(loader->Get(3, 0), 0) << "outside the table";
    EXPECT_EQ(loader->Get(0, -1), 0);
}

}  // namespace
