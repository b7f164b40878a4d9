// The adventure layer through the exports of a started engine: the ADV log, the scene keeper and
// the character sprites, their save data in script arrays, and loads that fail leaving everything
// as it was.
#include <gtest/gtest.h>

#include "scene_structs.h"
#include "support/sprite_engine.h"

namespace {

using namespace adv_test;
using test_support::SpriteEngine;

class AdvExports : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine_.start()); }
    test_support::VesperkitExports& vk() { return engine_.vk(); }
    std::string log_text(int page, int line) {
        ScriptString out;
        vk().ADVLogList_GetADVLogText(page, line, &out);
        return out.text();
    }
    SpriteEngine engine_;
};

TEST_F(AdvExports, TheLogSavesLoadsAndKeepsItsStateWhenALoadFails) {
    ScriptString text("\x82\xa0");
    vk().ADVLogList_AddText(&text);
    vk().ADVLogList_AddVoice(12);
    vk().ADVLogList_AddNewPage();
    EXPECT_EQ(vk().ADVLogList_GetNumofADVLog(), 1);
    ScriptIntArray saved;
    ASSERT_EQ(vk().ADVLogList_Save(&saved), 1);
    EXPECT_EQ(saved.values(), (std::vector<int>{65, 68, 76, 0, 0, 2, 1, -126, -96, 0, 12, 1, 0, 0, 1}));

    vk().ADVLogList_Clear();
    vk().ADVLogList_SetEnable(0x100);  // only the low byte counts: off
    EXPECT_EQ(vk().ADVLogList_IsEnable(), 0);
    ASSERT_EQ(vk().ADVLogList_Load(&saved), 1);
    EXPECT_EQ(vk().ADVLogList_IsEnable(), 1);
    EXPECT_EQ(vk().ADVLogList_GetNumofADVLog(), 1);
    EXPECT_EQ(log_text(0, 0), "\x82\xa0");
    EXPECT_EQ(vk().ADVLogList_GetADVLogVoice(0), 12);
    EXPECT_EQ(vk().ADVLogList_GetNumofADVLogText(0), 1);
    EXPECT_EQ(log_text(7, 0), "");

    // Loads that fail: a wrong magic, data cut short, an element the host will not give, an array
    // of another kind. The log stays as it is.
    ScriptIntArray wrong_magic(std::vector<int>(saved.values()));
    wrong_magic.values()[0] = 66;
    ScriptIntArray cut(std::vector<int>(saved.values().begin(), saved.values().end() - 1));
    ScriptIntArray unreadable(std::vector<int>(saved.values()));
    unreadable.faults().refuse_read_from = 3;
    ScriptIntArray floats(std::vector<int>(saved.values()), kScriptFloat);
    ScriptIntArray empty;
    vk().ADVLogList_AddText(&text);  // a state that differs from the save
    for (ScriptIntArray* bad : {&wrong_magic, &cut, &unreadable, &floats, &empty}) {
        EXPECT_EQ(vk().ADVLogList_Load(bad), 0);
        EXPECT_EQ(vk().ADVLogList_GetNumofADVLog(), 2);
        EXPECT_EQ(log_text(1, 0), "\x82\xa0");
    }
    EXPECT_EQ(vk().ADVLogList_Load(nullptr), 0);

    ScriptIntArray refuses;
    refuses.faults().refuse_resize = true;
    EXPECT_EQ(vk().ADVLogList_Save(&refuses), 0);
    ScriptIntArray drops_sets;
    drops_sets.faults().refuse_set_from = 5;
    EXPECT_EQ(vk().ADVLogList_Save(&drops_sets), 0);
}

TEST_F(AdvExports, TheKeeperCopiesScenesInAndOutAndThroughSaveData) {
    ScriptPage scene(scene_shape());
    fill_scene(scene);
    EXPECT_EQ(vk().ADVSceneKeeper_AddADVScene(&scene), 1);
    ScriptPage wrong(item_shape());
    EXPECT_EQ(vk().ADVSceneKeeper_AddADVScene(&wrong), 0);
    EXPECT_EQ(vk().ADVSceneKeeper_AddADVScene(nullptr), 0);
    EXPECT_EQ(vk().ADVSceneKeeper_GetNumofADVScene(), 1);

    ScriptIntArray saved;
    ASSERT_EQ(vk().ADVSceneKeeper_Save(&saved), 1);
    vk().ADVSceneKeeper_Clear();
    EXPECT_EQ(vk().ADVSceneKeeper_GetNumofADVScene(), 0);
    ASSERT_EQ(vk().ADVSceneKeeper_Load(&saved), 1);
    ASSERT_EQ(vk().ADVSceneKeeper_GetNumofADVScene(), 1);

    ScriptPage out(scene_shape());
    EXPECT_EQ(vk().ADVSceneKeeper_GetADVScene(1, &out), 0);  // index equal to the count
    EXPECT_EQ(vk().ADVSceneKeeper_GetADVScene(-1, &out), 0);
    EXPECT_EQ(vk().ADVSceneKeeper_GetADVScene(0, &wrong), 0);
    ASSERT_EQ(vk().ADVSceneKeeper_GetADVScene(0, &out), 1);
    EXPECT_EQ(out.at(0), 5);
    EXPECT_STREQ(static_cast<IString*>(page_member(out, 1)->GetMember(30))->Get(), "abc");
    EXPECT_EQ(static_cast<ScriptIntArray*>(page_member(out, 1)->object(47))->values(), (std::vector<int>{1, 2}));
    EXPECT_EQ(static_cast<ScriptStructArray*>(out.object(3))->GetNumof(), 2);
    EXPECT_EQ(out.at(11), 11);

    // A save cut anywhere fails and leaves the one scene in place.
    ScriptIntArray cut(std::vector<int>(saved.values().begin(), saved.values().end() - 3));
    EXPECT_EQ(vk().ADVSceneKeeper_Load(&cut), 0);
    EXPECT_EQ(vk().ADVSceneKeeper_GetNumofADVScene(), 1);

    // An empty keeper saves as its header and a count of 0, and loads as empty.
    vk().ADVSceneKeeper_Clear();
    ASSERT_EQ(vk().ADVSceneKeeper_Save(&saved), 1);
    EXPECT_EQ(saved.values(), (std::vector<int>{65, 68, 83, 0, 0, 0}));
    vk().ADVSceneKeeper_AddADVScene(&scene);
    ASSERT_EQ(vk().ADVSceneKeeper_Load(&saved), 1);
    EXPECT_EQ(vk().ADVSceneKeeper_GetNumofADVScene(), 0);
}

TEST_F(AdvExports, CharacterSpritesRebuildOnNewNumbersWithTheirPlaces) {
    const int a = vk().CharSpriteManager_CreateHandle();
    const int b = vk().CharSpriteManager_CreateHandle();
    ASSERT_EQ(a, 0);
    ASSERT_EQ(b, 1);
    vk().CharSprite_SetCharDirect(a, "AB", 0, 24, 255, 0, 0, 0.0f, 1.0f, 0, 0, 0);
    vk().CharSprite_SetPos(a, 30, 40);
    vk().CharSprite_SetZ(a, 7);
    vk().CharSprite_SetAlphaRate(a, 90);

    // The look from a structure: type, size, colour, bold, edge, edge colour.
    ScriptShape color{kScriptStruct, {{kScriptInt, {}}, {kScriptInt, {}}, {kScriptInt, {}}, {kScriptInt, {}}}};
    ScriptPage look(ScriptShape{kScriptStruct, {{kScriptInt, {}}, {kScriptInt, {}}, color, {kScriptFloat, {}},
                                                {kScriptFloat, {}}, color}});
    look.at(1) = 16;
    ScriptString z("z");
    vk().CharSprite_SetChar(b, &z, &look);
    vk().CharSprite_SetShow(b, 0);
    ScriptPage not_a_look(std::vector<int>{kScriptInt, kScriptInt});
    ScriptString y("y");
    vk().CharSprite_SetChar(b, &y, &not_a_look);  // refused: the text stays "z"
    ScriptString got;
    vk().CharSprite_GetChar(b, &got);
    EXPECT_EQ(got.text(), "z");

    ASSERT_EQ(vk().SP_IsUsing(2000), 1);
    ASSERT_EQ(vk().SP_IsUsing(2001), 1);
    EXPECT_EQ(vk().SP_GetPosX(2000), 30);
    EXPECT_EQ(vk().SP_GetBlendRate(2000), 90);
    EXPECT_EQ(vk().SP_GetShow(2001), 0);

    ScriptIntArray saved;
    ASSERT_EQ(vk().CharSpriteManager_Save(&saved), 1);
    vk().CharSpriteManager_Clear();
    EXPECT_EQ(vk().SP_IsUsing(2000), 0);
    // The sprite table is reset, and a script takes the first numbers at 2000.
    vk().SP_DeleteAll();
    ASSERT_EQ(vk().SP_Create(2000, 2, 2, 0, 0, 0, 255), 1);
    ASSERT_EQ(vk().CharSpriteManager_Load(&saved), 1);
    vk().CharSpriteManager_Rebuild();

    EXPECT_EQ(vk().SP_GetPosX(2000), 0);  // the script's sprite is untouched
    EXPECT_EQ(vk().SP_IsUsing(2001), 1);
    EXPECT_EQ(vk().SP_IsUsing(2002), 1);
    EXPECT_EQ(vk().SP_GetPosX(2001), 30);
    EXPECT_EQ(vk().SP_GetPosY(2001), 40);
    EXPECT_EQ(vk().SP_GetZ(2001), 7);
    EXPECT_EQ(vk().SP_GetBlendRate(2001), 90);
    EXPECT_EQ(vk().SP_GetShow(2002), 0);
    EXPECT_GT(vk().SP_GetWidth(2001), 0);
    EXPECT_EQ(vk().CharSprite_GetAlphaRate(a), 90);

    vk().CharSprite_Release(a);
    EXPECT_EQ(vk().SP_IsUsing(2001), 0);
    EXPECT_EQ(vk().CharSprite_GetAlphaRate(a), 255);
    EXPECT_EQ(vk().CharSpriteManager_ReleaseHandle(a), 1);
    EXPECT_EQ(vk().CharSpriteManager_ReleaseHandle(a), 0);
    EXPECT_EQ(vk().CharSpriteManager_ReleaseHandle(-1), 0);
    EXPECT_EQ(vk().CharSprite_GetAlphaRate(77), 255);  // an invalid handle reads as a fresh one

    // A load that fails leaves the character sprites as they are.
    ScriptIntArray cut(std::vector<int>(saved.values().begin(), saved.values().end() - 1));
    EXPECT_EQ(vk().CharSpriteManager_Load(&cut), 0);
    EXPECT_EQ(vk().SP_IsUsing(2002), 1);
    vk().CharSprite_GetChar(b, &got);
    EXPECT_EQ(got.text(), "z");
}

}  // namespace
