// The host's script values as a plug-in sees them: nested shapes made fresh, arrays of structures
// that grow with fresh elements, and the faults a test can ask for.
#include <gtest/gtest.h>

#include "host/script_values.h"

namespace {

using host::ScriptShape;

// A struct of an int and a string, used both as a nested member and as the element shape of a
// struct array.
const ScriptShape kItem{kScriptStruct, {{kScriptInt, {}}, {kScriptString, {}}}};

TEST(ScriptValues, AShapeMakesEveryNestedMemberFresh) {
    const ScriptShape shape{kScriptStruct,
                            {{kScriptInt, {}}, kItem, {kScriptIntList, {}}, {kScriptStructArray, {kItem}},
                             {kScriptIntArray, {}}, {kScriptBool, {}}}};
    // The page is built from the six-member shape, with each nested member made fresh.
    host::ScriptPage page(shape);
    ASSERT_EQ(page.GetNumof(), 6);
    const int types[] = {kScriptInt, kScriptStruct, kScriptIntList, kScriptStructArray, kScriptIntArray, kScriptBool};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(page.GetType(i), types[i]) << i;

    auto* inner = static_cast<IPage*>(page.GetMember(1));
    // The nested struct's string member starts empty.
    EXPECT_STREQ(static_cast<IString*>(inner->GetMember(1))->Get(), "");
    auto* list = static_cast<IArray*>(page.GetMember(2));
    EXPECT_EQ(list->GetType(), kScriptInt);
    EXPECT_EQ(list->GetRank(), 1);
    // An int array no size was given reports type 14 with no dimensions.
    auto* ints = static_cast<IArray*>(page.GetMember(4));
    EXPECT_EQ(ints->GetType(), kScriptIntArray);
    EXPECT_EQ(ints->GetRank(), -1);
    int three = 3;
    // Sizing to one dimension of 3 turns the unsized int array into a rank-1 array of int.
    ASSERT_TRUE(ints->Realloc(&three, 1));
    EXPECT_EQ(ints->GetType(), kScriptInt);
    EXPECT_EQ(ints->GetRank(), 1);

    auto* items = static_cast<IArray*>(page.GetMember(3));
    EXPECT_EQ(items->GetType(), kScriptStructArray);
    EXPECT_EQ(items->GetRank(), -1);
    int two = 2;
    // Sizing the struct array to two makes its elements report type struct.
    ASSERT_TRUE(items->Realloc(&two, 1));
    EXPECT_EQ(items->GetType(), kScriptStruct);
    EXPECT_EQ(items->GetRank(), 1);
    auto* second = static_cast<IPage*>(items->GetElement(1));
    ASSERT_NE(second, nullptr);
    // Setting the second element's string leaves the first one empty, so each element is its own
    // page.
    static_cast<IString*>(second->GetMember(1))->Set("b");
    EXPECT_STREQ(static_cast<IString*>(static_cast<IPage*>(items->GetElement(0))->GetMember(1))->Get(), "");
    // Growing keeps the elements that were there.
    int four = 4;
    // Growing from two to four keeps the element already set.
    ASSERT_TRUE(items->Realloc(&four, 1));
    EXPECT_STREQ(static_cast<IString*>(static_cast<IPage*>(items->GetElement(1))->GetMember(1))->Get(), "b");
}

// refuse_resize rejects Realloc. refuse_set_from and refuse_read_from ignore sets and refuse reads
// at that index and beyond.
TEST(ScriptValues, RefusedResizesSetsAndReadsLeaveTheValueAsItWas) {
    host::ScriptIntArray array({1, 2, 3});
    array.faults().refuse_resize = true;
    array.faults().refuse_set_from = 1;
    array.faults().refuse_read_from = 2;
    int five = 5;
    EXPECT_FALSE(array.Realloc(&five, 1));
    EXPECT_EQ(array.GetNumof(), 3);
    // Index 0 is below the set limit, so 7 lands. 8 at index 1 is ignored and 2 stays.
    array.SetInt(0, 7);
    array.SetInt(1, 8);
    EXPECT_EQ(array.values(), (std::vector<int>{7, 2, 3}));
    // Reads are refused from index 2 on, so element 1 is still returned and element 2 is null.
    EXPECT_NE(array.GetElement(1), nullptr);
    EXPECT_EQ(array.GetElement(2), nullptr);

    host::ScriptPage page(ScriptShape{kScriptStruct, {{kScriptInt, {}}, {kScriptInt, {}}}});
    // With both limits at 1, member 1 keeps its 0 and cannot be read.
    page.faults().refuse_set_from = 1;
    page.faults().refuse_read_from = 1;
    const int nine = 9;
    page.SetInt(0, &nine);
    page.SetInt(1, &nine);
    EXPECT_EQ(page.at(0), 9);
    EXPECT_EQ(page.at(1), 0);
    EXPECT_EQ(page.GetMember(1), nullptr);

    // Made with an explicit kScriptStruct type, the array reports that type at once and starts
    // with no elements. A refused resize leaves it at zero.
    host::ScriptStructArray items(kItem, kScriptStruct);
    EXPECT_EQ(items.GetType(), kScriptStruct);
    items.faults().refuse_resize = true;
    int one = 1;
    EXPECT_FALSE(items.Realloc(&one, 1));
    EXPECT_EQ(items.GetNumof(), 0);
}

}  // namespace
