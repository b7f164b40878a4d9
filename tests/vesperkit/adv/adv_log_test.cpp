// The ADV log on its own: what scripts add, the page limit, and its save data.
#include <gtest/gtest.h>

#include "save_data_checks.h"
#include "vesperkit/adv/adv_log_codec.h"

namespace {

using adv_test::Ints;
using vesperkit::adv::AdvLogList;
using vesperkit::adv::decode_adv_log;
using vesperkit::adv::encode_adv_log;

bool decodes(std::span<const int32_t> data) { return decode_adv_log(data).has_value(); }

// Three pages: "ab" / "c" with voice 7; "\x82\xa0" with voice 8; the fresh page being written.
AdvLogList three_pages() {
    AdvLogList log;
    log.add_text("ab");
    log.add_new_line();
    log.add_text("c");
    log.add_voice(7);
    log.add_new_page();
    log.add_text("\x82\xa0");
    log.add_voice(8);
    log.add_new_page();
    return log;
}

const Ints kFresh = {65, 68, 76, 0, 0, 1, 1, 0, 0, 1};
const Ints kThreePages = {65, 68, 76, 0, 0, 3,       //
                          2,  97, 98, 0, 99, 0, 7,   // "ab", "c", voice 7
                          1,  -126, -96, 0, 8,       // "\x82\xa0", voice 8
                          1,  0,  0,                 // the empty page being written
                          1};

TEST(AdvLog, CountsLeaveOutTheLineAndPageBeingWrittenWhileEmpty) {
    AdvLogList log;
    EXPECT_EQ(log.page_count(), 0);
    log.add_text("x");
    EXPECT_EQ(log.page_count(), 1);
    EXPECT_EQ(log.line_count(0), 1);
    log.add_new_line();
    EXPECT_EQ(log.line_count(0), 1);  // holds 2, the last one empty
    log.add_text("y");
    EXPECT_EQ(log.line_count(0), 2);
    EXPECT_EQ(log.text(0, 1), "y");
    log.add_voice(3);
    log.add_voice(4);  // the second replaces the first
    EXPECT_EQ(log.voice(0), 4);
    // Indexes outside the log read as nothing.
    EXPECT_EQ(log.text(5, 0), "");
    EXPECT_EQ(log.text(0, -1), "");
    EXPECT_EQ(log.line_count(-1), 0);
    EXPECT_EQ(log.voice(9), 0);
}

TEST(AdvLog, WhileDisabledNothingIsAddedAndClearSwitchesLoggingBackOn) {
    AdvLogList log = three_pages();
    const auto before = log.pages();
    log.set_enable(false);
    log.add_text("z");
    log.add_new_line();
    log.add_new_page();
    log.add_voice(99);
    EXPECT_EQ(log.pages(), before);
    EXPECT_EQ(log.page_count(), 2);
    log.clear();
    EXPECT_TRUE(log.is_enable());
    EXPECT_EQ(log.pages().size(), 1u);
    EXPECT_EQ(log.page_count(), 0);
}

TEST(AdvLog, TheThousandAndFirstPageDropsTheOldest) {
    AdvLogList log;
    log.add_text("first");
    for (int i = 1; i < 1000; ++i) log.add_new_page();
    EXPECT_EQ(log.pages().size(), 1000u);
    EXPECT_EQ(log.text(0, 0), "first");
    log.add_new_page();
    EXPECT_EQ(log.pages().size(), 1000u);
    EXPECT_EQ(log.text(0, 0), "");
}

TEST(AdvLog, SaveDataMatchesTheGoldenFixtures) {
    EXPECT_EQ(encode_adv_log(AdvLogList{}), kFresh);
    EXPECT_EQ(encode_adv_log(three_pages()), kThreePages);
    AdvLogList disabled;
    disabled.set_enable(false);
    EXPECT_EQ(encode_adv_log(disabled).back(), 0);
}

// Loading gives exactly the saved pages: no empty page is put in front, so a log that is saved and
// loaded over and over stays the same size and its page numbers keep their pages.
TEST(AdvLog, LoadingGivesTheSavedPagesAndRoundTripsStayTheSame) {
    const auto decoded = decode_adv_log(kThreePages);
    ASSERT_TRUE(decoded);
    AdvLogList log;
    log.replace(decoded->pages, decoded->enabled);
    EXPECT_EQ(log.pages(), three_pages().pages());
    EXPECT_EQ(log.page_count(), 2);
    EXPECT_EQ(log.text(1, 0), "\x82\xa0");
    for (int cycle = 0; cycle < 3; ++cycle) {
        const auto again = decode_adv_log(encode_adv_log(log));
        ASSERT_TRUE(again);
        log.replace(again->pages, again->enabled);
    }
    EXPECT_EQ(encode_adv_log(log), kThreePages);

    // A save of no pages loads as one fresh page: the log is never empty.
    const auto none = decode_adv_log(Ints{65, 68, 76, 0, 0, 0, 0});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->pages.size(), 1u);
    EXPECT_FALSE(none->enabled);
    // Data after the enable flag is not the log's and is left alone.
    Ints longer = kFresh;
    longer.push_back(12345);
    EXPECT_TRUE(decodes(longer));
}

TEST(AdvLog, EveryPrefixOfEveryFixtureFails) {
    adv_test::expect_every_prefix_fails(kFresh, decodes);
    adv_test::expect_every_prefix_fails(kThreePages, decodes);
}

TEST(AdvLog, ForgedSaveDataFails) {
    adv_test::expect_mutations_fail(kThreePages,
                                    {
                                        {"magic", 0, 66},
                                        {"magic terminator", 3, 1},
                                        {"version 1", 4, 1},
                                        {"negative page count", 5, -1},
                                        {"page count beyond the data", 5, 7},
                                        {"a page with no lines", 6, 0},
                                        {"line count beyond the data", 6, 50},
                                        {"a line byte above 127", 7, 128},
                                        {"enable flag 2", 21, 2},
                                    },
                                    decodes);
}

}  // namespace
