// The bounded reader and writer of int-array save data, and the script-array moves around them.
#include <gtest/gtest.h>

#include <functional>

#include "support/script_values.h"
#include "vesperkit/adv/int_save_array.h"
#include "vesperkit/adv/int_save_reader.h"
#include "vesperkit/adv/int_save_writer.h"

namespace {

using vesperkit::adv::IntSaveReader;
using vesperkit::adv::IntSaveWriter;
using Ints = std::vector<int32_t>;

TEST(IntSave, WhatTheWriterPutsTheReaderTakesBack) {
    IntSaveWriter out;
    const char magic[4] = {'X', 'Y', 'Z', 0};
    out.put_header(magic);
    out.put_string("a\x82\xff");
    out.put_string("");
    out.put_bool(true);
    out.put_int_list({7, -8});
    out.put(-5);
    // The header takes five ints, the magic and a 0. Each string byte is stored as a signed char
    // with a closing 0, so 0x82 becomes -126 and 0xff becomes -1. The bool is 1, and the list is
    // its count 2 followed by 7 and -8.
    EXPECT_EQ(out.data(), (Ints{'X', 'Y', 'Z', 0, 0, 'a', -126, -1, 0, 0, 1, 2, 7, -8, -5}));

    IntSaveReader in(out.data());
    std::string a, b;
    bool flag = false;
    Ints list;
    int32_t last = 0;
    ASSERT_TRUE(in.read_header(magic));
    ASSERT_TRUE(in.read_string(a) && in.read_string(b) && in.read_bool(flag) && in.read_int_list(list) && in.read(last));
    EXPECT_EQ(a, "a\x82\xff");
    EXPECT_EQ(b, "");
    EXPECT_TRUE(flag);
    EXPECT_EQ(list, (Ints{7, -8}));
    EXPECT_EQ(last, -5);
    // Every int was taken, and a read past the end fails.
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_FALSE(in.read(last));
}

// Each forged input must fail its own read and leave the reader failed, so the next plain read
// fails as well, even where ints remain.
TEST(IntSave, ForgedValuesFailAndEveryLaterReadFailsToo) {
    struct Case {
        const char* what;
        Ints data;
        std::function<bool(IntSaveReader&)> read;
    };
    std::string s;
    bool b = false;
    Ints list;
    size_t count = 0;
    // String ints 200 and -129 are refused, while -126 and -1 round-trip above. read_count's
    // second argument is the ints each counted record takes, so {2, 0, 0, 0} at 2 per record needs
    // 4 ints after the count and finds only 3.
    const Case cases[] = {
        {"a string without its closing 0", {'a', 'b'}, [&](IntSaveReader& r) { return r.read_string(s); }},
        {"a string element above a byte", {'a', 200, 0}, [&](IntSaveReader& r) { return r.read_string(s); }},
        {"a string element below a byte", {-129, 0}, [&](IntSaveReader& r) { return r.read_string(s); }},
        {"a bool of 2", {2}, [&](IntSaveReader& r) { return r.read_bool(b); }},
        {"a bool of -1", {-1}, [&](IntSaveReader& r) { return r.read_bool(b); }},
        {"a negative count", {-1, 0}, [&](IntSaveReader& r) { return r.read_count(count, 1); }},
        {"a count beyond the data", {3, 0, 0}, [&](IntSaveReader& r) { return r.read_count(count, 1); }},
        {"records beyond the data", {2, 0, 0, 0}, [&](IntSaveReader& r) { return r.read_count(count, 2); }},
        {"a huge list", {INT32_MAX, 1}, [&](IntSaveReader& r) { return r.read_int_list(list); }},
        {"nothing to read", {}, [&](IntSaveReader& r) { return r.read_bool(b); }},
    };
    for (const Case& c : cases) {
        IntSaveReader r(c.data);
        EXPECT_FALSE(c.read(r)) << c.what;
        EXPECT_TRUE(r.failed()) << c.what;
        int32_t v = 0;
        EXPECT_FALSE(r.read(v)) << c.what;
    }
    // Counts that fit exactly are taken.
    const Ints exact = {2, 0, 0, 0, 0};
    IntSaveReader r(exact);
    // 2 records of 2 ints need exactly the 4 ints after the count.
    EXPECT_TRUE(r.read_count(count, 2));
    EXPECT_EQ(count, 2u);
}

TEST(IntSave, ScriptArraysAreReadWholeAndWrittenOnlyWhenTheHostAccepts) {
    using test_support::ScriptIntArray;
    using vesperkit::adv::read_int_save;
    using vesperkit::adv::write_int_save;
    const Ints data = {1, -2, 3};

    // Writing sizes the array to the data, and reading gives back the same ints.
    ScriptIntArray array;
    ASSERT_TRUE(write_int_save(&array, data));
    EXPECT_EQ(array.values(), (std::vector<int>{1, -2, 3}));
    EXPECT_EQ(read_int_save(&array), data);

    ScriptIntArray unsized({}, kScriptIntArray, -1);
    ASSERT_TRUE(write_int_save(&unsized, data));
    EXPECT_EQ(read_int_save(&unsized), data);

    // A write reports false when the array refuses to resize or to take values, when its elements
    // are floats, or when there is no array.
    ScriptIntArray refuses_resize({9});
    refuses_resize.faults().refuse_resize = true;
    EXPECT_FALSE(write_int_save(&refuses_resize, data));
    ScriptIntArray refuses_set;
    refuses_set.faults().refuse_set_from = 2;
    EXPECT_FALSE(write_int_save(&refuses_set, data));
    ScriptIntArray floats({}, kScriptFloat);
    EXPECT_FALSE(write_int_save(&floats, data));
    EXPECT_FALSE(write_int_save(nullptr, data));

    // Reading fails on a refused read, an empty array, a two-dimensional one, a string array and
    // null; the result converts to false in each case.
    ScriptIntArray refuses_read({1, 2, 3});
    refuses_read.faults().refuse_read_from = 2;
    EXPECT_FALSE(read_int_save(&refuses_read));
    ScriptIntArray empty;
    EXPECT_FALSE(read_int_save(&empty));
    ScriptIntArray two_dimensions({1, 2}, kScriptInt, 2);
    EXPECT_FALSE(read_int_save(&two_dimensions));
    test_support::ScriptStringArray strings({"a"});
    EXPECT_FALSE(read_int_save(&strings));
    EXPECT_FALSE(write_int_save(&strings, data));
    EXPECT_FALSE(read_int_save(nullptr));
}

}  // namespace
