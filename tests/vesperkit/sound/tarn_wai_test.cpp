// The sound-effect table read through the table loader: every refusal with its report, the rate
// rules, and a failed load leaving the table it had.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "platform/codepage.h"
#include "recording_services.h"
#include "vesperkit/sound/tarn_wai.h"

namespace {

using namespace sound_test;

// Expected reports are given in UTF-8 and converted to code page 932 for comparison.
std::string sjis(const std::string& utf8) { return platform::convert(utf8, platform::kCodePageUtf8, 932); }

// Reports name the loader by address as eight hex digits of the pointer's low 32 bits; this
// reproduces that text.
std::string address_of(const void* p) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)));
    return text;
}

// Each case first loads a good one-row table and then fails a second load. The single report names
// the file and the loader's address. The failing loader's reference is still given back, and the
// earlier row stays in place.
TEST(TarnWai, RefusalsAreReportedAndKeepTheTable) {
    struct Case {
        const char* name;
        void (*edit)(FakeLoader&);
        std::string report;  // UTF-8 with @ for the loader's address
    } cases[] = {
        {"load fails", [](FakeLoader& l) { l.loads = false; },
         "WAIﾌｧｲﾙ(効果音情報ﾌｧｲﾙ)[w.wai]ロード失敗\npIXXILoader->Load(w.wai)\nCTarnWAI::Load(w.wai,@)\n"},
        {"version 2", [](FakeLoader& l) { l.version = 2; },
         "[w.wai]は未対応のファイルバージョン\nファイルのバージョン=2\n対応バージョン　　　=1\nCTarnWAI::Load(w.wai,@)\n"},
        {"five numbers a row", [](FakeLoader& l) { l.columns = 5; },
         "[w.wai]のNumofDWORD値が3または4以外\nNumofDWORD=5\nCTarnWAI::Load(w.wai,@)\n"},
        {"two numbers a row", [](FakeLoader& l) { l.columns = 2; },
         "[w.wai]のNumofDWORD値が3または4以外\nNumofDWORD=2\nCTarnWAI::Load(w.wai,@)\n"},
    };
    for (const Case& c : cases) {
        RecordingReporter reporter;
        CTarnWAI table(&reporter);
        FakeLoader good;
        good.rows = {{1, 2, 7, 40}};
        ASSERT_TRUE(table.Load("w.wai", &good));
        FakeLoader bad;
        bad.rows = {{0, 0, 9, 10}, {0, 0, 9, 10}};
        c.edit(bad);
        EXPECT_FALSE(table.Load("w.wai", &bad)) << c.name;
        std::string want = c.report;
        // @ stands for the failing loader's address in the expected text.
        want.replace(want.find('@'), 1, address_of(&bad));
        EXPECT_EQ(reporter.texts, std::vector<std::string>{sjis(want)}) << c.name;
        EXPECT_EQ(bad.count, 1) << c.name << ": the loader is given back";
        EXPECT_EQ(table.group_of(0), 7) << c.name;
        EXPECT_EQ(table.rate_of(0), 40) << c.name;
        EXPECT_EQ(table.size(), 1u) << c.name;
    }
}

// A rate of 0 or below becomes 100, and 250 is kept, with no upper bound. Numbers past the table
// or negative give group -1 and rate 100. Three-number rows with version 0 are accepted and take
// rate 100. A new load replaces all rows.
TEST(TarnWai, RowsGiveGroupAndRate) {
    RecordingReporter reporter;
    CTarnWAI table(&reporter);
    FakeLoader four;
    four.rows = {{0, 0, 4, 0}, {0, 0, -1, -5}, {0, 0, 6, 75}, {0, 0, 3, 250}};
    ASSERT_TRUE(table.Load("w.wai", &four));
    struct Row {
        int number, group, rate;
    } rows[] = {{0, 4, 100}, {1, -1, 100}, {2, 6, 75}, {3, 3, 250}, {4, -1, 100}, {-1, -1, 100}};
    for (const Row& r : rows) {
        EXPECT_EQ(table.group_of(r.number), r.group) << r.number;
        EXPECT_EQ(table.rate_of(r.number), r.rate) << r.number;
    }
    FakeLoader three;
    three.columns = 3;
    three.version = 0;
    three.rows = {{0, 0, 8}, {0, 0, 9}};
    ASSERT_TRUE(table.Load("w.wai", &three));
    EXPECT_EQ(table.group_of(1), 9);
    EXPECT_EQ(table.rate_of(1), 100);
    EXPECT_EQ(table.size(), 2u) << "a new load replaces the rows";
    EXPECT_TRUE(reporter.texts.empty());
    EXPECT_EQ(three.loaded, std::vector<std::string>{"w.wai"});
}

// A null loader fails. Without a reporter, a refused load fails silently, and the table stays
// empty, so group_of answers -1.
TEST(TarnWai, WithoutLoaderOrReporter) {
    CTarnWAI table(nullptr);
    EXPECT_FALSE(table.Load("w.wai", nullptr));
    FakeLoader refusing;
    refusing.loads = false;
    EXPECT_FALSE(table.Load("w.wai", &refusing)) << "no reporter: nothing to report through";
    EXPECT_EQ(table.group_of(0), -1);
}

}  // namespace
