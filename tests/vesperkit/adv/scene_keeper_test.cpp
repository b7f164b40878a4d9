// The scene keeper on its own: copying the scene structure in and out, the limit of 499 scenes,
// and its save data.
#include <gtest/gtest.h>

#include <functional>

#include "save_data_checks.h"
#include "scene_structs.h"
#include "vesperkit/adv/scene_keeper_codec.h"
#include "vesperkit/adv/scene_keeper_copy.h"

namespace {

using namespace adv_test;
namespace va = vesperkit::adv;

// Adapter for the shared prefix and mutation checks: data counts as decoded only when
// decode_scene_keeper returns a value.
bool decodes(std::span<const int32_t> data) { return va::decode_scene_keeper(data).has_value(); }

// Copies a structure through the adventure-scene layout; a refusal is recorded as a test failure
// and an empty SceneValue is returned so the caller can still compare.
va::SceneValue copied(ScriptPage& scene) {
    auto value = va::copy_from_script(&scene, va::adv_scene_layout());
    EXPECT_TRUE(value);
    return value ? *value : va::SceneValue{};
}

// The save elements of fill_scene's scene, written out member by member.
Ints filled_record() {
    // Member 0 is 5, then the state's 30 ints, 100 to 129.
    Ints r = {5};
    for (int i = 0; i < 30; ++i) r.push_back(100 + i);
    // The text goes out one element per character, followed by a closing 0.
    r.insert(r.end(), {'a', 'b', 'c', 0});
    for (int i = 31; i < 47; ++i) r.push_back(100 + i);
    // Each list is its count followed by its values: [1, 2] becomes 2, 1, 2, and each of the three
    // empty lists is a single 0.
    r.insert(r.end(), {2, 1, 2, 0, 0, 0});  // lists 47-50
    r.push_back(151);
    r.insert(r.end(), {0, 0, 0, 1, 3});  // lists 52-55
    r.push_back(156);
    r.push_back(1);                    // the bool
    r.insert(r.end(), {2, 9, 8});      // member 2
    r.push_back(2);                    // two items
    for (int k = 0; k < 2; ++k) {
        r.insert(r.end(), {20 * k, 20 * k + 1, 20 * k + 2});
        // The second item's text byte 0x82 is stored as -126, the value of that char when signed.
        if (k == 0) r.insert(r.end(), {'a', 'b', 0});
        else r.insert(r.end(), {-126, 0});
        for (int i = 4; i < 20; ++i) r.push_back(20 * k + i);
    }
    // The three int arrays [], [4] and [] become 0, then 1, 4, then 0.
    r.insert(r.end(), {0, 1, 4, 0});  // members 4-6
    r.insert(r.end(), {7, 8, 9, 10, 11});
    return r;
}

// Index 1 is checked as the magic, index 4 as the version and index 5 as the scene count, which is
// zero here; a scene's elements follow from index 6.
const Ints kEmpty = {65, 68, 83, 0, 0, 0};

Ints one_scene_fixture() {
    Ints data = {65, 68, 83, 0, 0, 1};
    const Ints r = filled_record();
    data.insert(data.end(), r.begin(), r.end());
    return data;
}

// One round trip: the structure is copied in, encoded to the exact fixture, decoded, and copied
// back into a fresh structure of the same shape.
TEST(SceneKeeper, AFilledSceneSavesAsTheGoldenFixtureAndLoadsBackIntoAStructure) {
    EXPECT_EQ(va::encode_scene_keeper(va::SceneKeeper{}), kEmpty);
    const auto none = va::decode_scene_keeper(kEmpty);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    ScriptPage scene(scene_shape());
    fill_scene(scene);
    va::SceneKeeper keeper;
    keeper.add(copied(scene));
    const Ints fixture = one_scene_fixture();
    EXPECT_EQ(va::encode_scene_keeper(keeper), fixture);

    const auto loaded = va::decode_scene_keeper(fixture);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 1u);
    EXPECT_EQ(loaded->front(), keeper.scenes().front());

    ScriptPage out(scene_shape());
    ASSERT_TRUE(va::copy_to_script(loaded->front(), &out, va::adv_scene_layout()));
    EXPECT_EQ(copied(out), keeper.scenes().front());
    EXPECT_STREQ(static_cast<IString*>(page_member(out, 1)->GetMember(30))->Get(), "abc");
    auto* items = static_cast<ScriptStructArray*>(out.object(3));
    ASSERT_EQ(items->GetNumof(), 2);
    // The -126 in the data comes back as the one-byte string "\x82".
    EXPECT_STREQ(static_cast<IString*>(items->page(1)->GetMember(3))->Get(), "\x82");
    EXPECT_EQ(static_cast<ScriptIntArray*>(out.object(2))->values(), (std::vector<int>{9, 8}));
}

TEST(SceneKeeper, AnEmptyStringSavesAsOneZeroAndUnsizedArraysAsEmptyLists) {
    ScriptPage scene(scene_shape());  // every array never given a size: type 14 or 17, rank -1
    va::SceneKeeper keeper;
    keeper.add(copied(scene));
    const Ints data = va::encode_scene_keeper(keeper);
    // With nothing set, every list saves as a 0 count and the string as its closing 0, so the
    // record is exactly the layout's minimum size.
    ASSERT_EQ(data.size(), kEmpty.size() + va::adv_scene_layout().min_elements());
    // The header takes 6 elements and member 0 takes 1, so index 37 is the string after the 30
    // state ints.
    EXPECT_EQ(data[6 + 1 + 30], 0);  // the state's string
}

TEST(SceneKeeper, StructuresOfAnotherShapeAreRefused) {
    struct Case {
        const char* what;
        std::function<void(ScriptShape&)> edit;
        // The item shape can only be checked through an element, so these cases resize the struct
        // array to one element first.
        bool one_item = false;  // the item shape shows only in an element
    };
    const Case cases[] = {
        {"a member too many", [](ScriptShape& s) { s.members.push_back({kScriptInt, {}}); }},
        {"a member too few", [](ScriptShape& s) { s.members.pop_back(); }},
        {"member 0 a string", [](ScriptShape& s) { s.members[0] = {kScriptString, {}}; }},
        {"member 2 an int array (14)", [](ScriptShape& s) { s.members[2] = {kScriptIntArray, {}}; }},
        {"the state's bool an int", [](ScriptShape& s) { s.members[1].members[57] = {kScriptInt, {}}; }},
        {"the state's string an int", [](ScriptShape& s) { s.members[1].members[30] = {kScriptInt, {}}; }},
        {"an item's text an int",
         [](ScriptShape& s) { s.members[3].members[0].members[3] = {kScriptInt, {}}; }, true},
    };
    for (const Case& c : cases) {
        ScriptShape shape = scene_shape();
        c.edit(shape);
        ScriptPage scene(shape);
        if (c.one_item) {
            auto* items = static_cast<IArray*>(scene.GetMember(3));
            int one = 1;
            items->Realloc(&one, 1);
        }
        // Each shape edit alone must make the copy fail.
        EXPECT_FALSE(va::copy_from_script(&scene, va::adv_scene_layout())) << c.what;
    }

    // Arrays of another kind: floats, two dimensions, a string array where ints belong.
    ScriptPage scene(scene_shape());
    ScriptIntArray floats({1}, kScriptFloat);
    // Member 4 is an int array in the layout, so each replacement below differs only in its
    // element type, its rank or its kind.
    scene.set_object(4, &floats);
    EXPECT_FALSE(va::copy_from_script(&scene, va::adv_scene_layout()));
    ScriptIntArray flat_2d({1, 2}, kScriptInt, 2);
    scene.set_object(4, &flat_2d);
    EXPECT_FALSE(va::copy_from_script(&scene, va::adv_scene_layout()));
    test_support::ScriptStringArray strings({"x"});
    scene.set_object(4, &strings);
    EXPECT_FALSE(va::copy_from_script(&scene, va::adv_scene_layout()));
    EXPECT_FALSE(va::copy_from_script(nullptr, va::adv_scene_layout()));
}

TEST(SceneKeeper, CopyingOutStopsAtTheShapeOrWhatTheHostRefuses) {
    ScriptPage filled(scene_shape());
    fill_scene(filled);
    const va::SceneValue value = copied(filled);

    ScriptShape wrong = scene_shape();
    wrong.members[11] = {kScriptString, {}};
    ScriptPage other(wrong);
    other.at(0) = 77;
    // Member 11 has the wrong type, so the copy must fail.
    EXPECT_FALSE(va::copy_to_script(value, &other, va::adv_scene_layout()));
    // Member 0 keeps its old value, so the shape is checked before anything is written.
    EXPECT_EQ(other.at(0), 77);  // left as it was

    ScriptPage refuses_resize(scene_shape());
    // Each of these pages injects one host refusal: a resize of the item array, a set on member 9,
    // and a set on element 1 of member 2. Any one of them must fail the whole copy.
    static_cast<ScriptStructArray*>(refuses_resize.object(3))->faults().refuse_resize = true;
    EXPECT_FALSE(va::copy_to_script(value, &refuses_resize, va::adv_scene_layout()));
    ScriptPage refuses_set(scene_shape());
    refuses_set.faults().refuse_set_from = 9;
    EXPECT_FALSE(va::copy_to_script(value, &refuses_set, va::adv_scene_layout()));
    ScriptPage refuses_element(scene_shape());
    static_cast<ScriptIntArray*>(refuses_element.object(2))->faults().refuse_set_from = 1;
    EXPECT_FALSE(va::copy_to_script(value, &refuses_element, va::adv_scene_layout()));
}

TEST(SceneKeeper, FiveHundredScenesLeaveFourHundredNinetyNine) {
    va::SceneKeeper keeper;
    ScriptPage scene(scene_shape());
    // Each scene's member 0 holds its index, so the scenes the keeper keeps can be identified.
    for (int i = 0; i < 500; ++i) {
        scene.at(0) = i;
        keeper.add(copied(scene));
    }
    ASSERT_EQ(keeper.count(), 499u);
    // The 500th add drops the oldest scene, so slot 0 holds scene 1 and slot 498 holds scene 499.
    EXPECT_EQ(keeper.at(0)->members[0].number, 1);  // the first one added is gone
    EXPECT_EQ(keeper.at(498)->members[0].number, 499);
    // Indices outside 0 to 498 give nullptr rather than failing.
    EXPECT_EQ(keeper.at(499), nullptr);
    EXPECT_EQ(keeper.at(-1), nullptr);
}

TEST(SceneKeeper, EveryPrefixOfEveryFixtureFails) {
    expect_every_prefix_fails(kEmpty, decodes);
    expect_every_prefix_fails(one_scene_fixture(), decodes);
}

TEST(SceneKeeper, ForgedSaveDataFails) {
    // Index 7 is the first state int, after the 6-element header and member 0.
    const size_t state = 7;               // the state's first int
    const size_t text = state + 30;       // "abc"
    // lists = 37 + 4 + 16 = 57: past the text "abc" with its closing 0, then the 16 ints that
    // follow it.
    const size_t lists = text + 4 + 16;   // the state's first list count
    // flag = 57 + 6 + 1 + 5 + 1 = 70: the first four lists take 6 elements, then one int, the last
    // four lists take 5, then one more int.
    const size_t flag = lists + 6 + 1 + 5 + 1;
    // items = 70 + 1 + 3 = 74: past the bool and the int list 2, 9, 8.
    const size_t items = flag + 1 + 3;
    expect_mutations_fail(one_scene_fixture(),
                          {
                              {"magic", 1, 69},
                              {"version", 4, 2},
                              {"scene count beyond the data", 5, 2},
                              {"negative scene count", 5, -1},
                              {"the text's closing 0 replaced", text + 3, 'd'},
                              {"a text byte above 127", text, 300},
                              {"a list count beyond the data", lists, 100000},
                              {"a negative list count", lists, -2},
                              {"the bool 2", flag, 2},
                              {"an item count beyond the data", items, 3},
                          },
                          decodes);
    // The fixture's offsets are the ones above.
    const Ints fixture = one_scene_fixture();
    // These checks pin the computed offsets, so a change to the fixture cannot leave the mutations
    // above pointing at the wrong elements.
    EXPECT_EQ(fixture[text], 'a');
    EXPECT_EQ(fixture[lists], 2);
    EXPECT_EQ(fixture[flag], 1);
    EXPECT_EQ(fixture[items], 2);
}

}  // namespace
