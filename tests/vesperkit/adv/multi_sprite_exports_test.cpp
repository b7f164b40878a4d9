// The multi-sprite exports of a started engine: records made on first use, the type and number
// guards, save data in script arrays, and the view's engine sprites with their messages.
#include <gtest/gtest.h>

#include <vector>

#include "support/image_files.h"
#include "support/script_values.h"
#include "support/sprite_engine.h"

namespace {

using test_support::ScriptIntArray;
using test_support::ScriptString;
using test_support::sjis;
using test_support::SpriteEngine;

// Each test starts an engine whose CG 1200 is a 20 × 10 picture; the widths checked later come
// from it.
class MultiSpriteExports : public testing::Test {
protected:
    void SetUp() override {
        engine_.put_cg(1200, test_support::png_file(test_support::pattern(20, 10, 1, true), true));
        ASSERT_TRUE(engine_.start());
    }
    test_support::VesperkitExports& vk() { return engine_.vk(); }
    // Saves the current model into a fresh script array and returns its ints; the untouched model
    // gives 18.
    std::vector<int> encoded() {
        ScriptIntArray a;
        EXPECT_EQ(vk().MultiSprite_Encode(&a), 1);
        return a.values();
    }
    // Type errors show up as host message boxes, so tests count them here.
    size_t boxes() { return engine_.host().message_boxes().size(); }
    SpriteEngine engine_;
};

TEST_F(MultiSpriteExports, AGetterMakesTheRecordWithItsTypeDefaults) {
    EXPECT_EQ(encoded().size(), 18u);  // the fresh model
    // A getter on a missing record makes it with type 0's defaults, so the encoding grows past 18
    // ints afterwards.
    EXPECT_EQ(vk().MultiSprite_GetCG(0, 5), 0);
    int x = -1, y = -1, alpha = -1, a = 0, b = 0;
    EXPECT_EQ(vk().MultiSprite_GetPos(0, 5, &x, &y), 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 300);
    EXPECT_EQ(vk().MultiSprite_GetAlpha(0, 5, &alpha), 1);
    EXPECT_EQ(alpha, 255);
    EXPECT_EQ(vk().MultiSprite_GetTransitionInfo(0, 5, &a, &b), 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 200);
    // Ints 0 to 2 hold the magic, version and type count, so type 0's number list starts at int 3.
    const std::vector<int> saved = encoded();
    ASSERT_GT(saved.size(), 18u);
    EXPECT_EQ(saved[3], 1);  // type 0 has one number
    EXPECT_EQ(saved[4], 5);
    EXPECT_EQ(saved[6], 0);  // in slot 0
}

TEST_F(MultiSpriteExports, TypesOutsideTheModelAreReportedNumbersBelowOneAreNot) {
    // Type 7 lies past the last type and the message names it; type -1 and type 9 below add one
    // box each, for 3 in all.
    EXPECT_EQ(vk().MultiSprite_SetCG(7, 1, 5), 0);
    ASSERT_EQ(boxes(), 1u);
    EXPECT_EQ(engine_.host().message_boxes().back().text, sjis("タイプ番号エラー 7"));
    EXPECT_EQ(vk().MultiSprite_GetCG(-1, 1), 0);
    EXPECT_EQ(vk().MultiSprite_ResetAllDefaultPos(9), 0);
    EXPECT_EQ(boxes(), 3u);
    // Number 0, a negative number and a null out-pointer return 0 without a box.
    EXPECT_EQ(vk().MultiSprite_SetPos(0, 0, 1, 2), 0);
    int x = 0, y = 0;
    EXPECT_EQ(vk().MultiSprite_GetPos(1, -4, &x, &y), 0);
    EXPECT_EQ(vk().MultiSprite_GetPos(1, 4, nullptr, &y), 0);
    EXPECT_EQ(boxes(), 3u);
    EXPECT_EQ(encoded().size(), 18u) << "nothing was made";
}

TEST_F(MultiSpriteExports, MovesThroughTheExports) {
    ASSERT_EQ(vk().MultiSprite_BeginMove(1, 1, 0, 0, 100, 10, 10, 0, 2.0f), 1);
    ASSERT_EQ(vk().MultiSprite_BeginMoveWithAlpha(1, 1, 100, 10, 0, 200, 20, 100, 10, 10, 1.0f), 1);
    EXPECT_EQ(vk().MultiSprite_GetMaxMoveTotalTime(), 20);
    vk().MultiSprite_SetAllMoveCurrentTime(5);
    int x = 0, y = 0, alpha = 0;
    vk().MultiSprite_GetPos(1, 1, &x, &y);
    vk().MultiSprite_GetAlpha(1, 1, &alpha);
    EXPECT_EQ(x, 75);
    EXPECT_EQ(alpha, 255);
    // Ending all moves puts each record at its move's end values and leaves no time to run.
    vk().MultiSprite_EndAllMove();
    vk().MultiSprite_GetPos(1, 1, &x, &y);
    vk().MultiSprite_GetAlpha(1, 1, &alpha);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(alpha, 100);
    EXPECT_EQ(vk().MultiSprite_GetMaxMoveTotalTime(), 0);

    ASSERT_EQ(vk().MultiSprite_SetDefaultPos(1, 1, 7, 8), 1);
    // Resetting type 1 puts its records back at the default position just set.
    ASSERT_EQ(vk().MultiSprite_ResetAllDefaultPos(1), 1);
    vk().MultiSprite_GetPos(1, 1, &x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

TEST_F(MultiSpriteExports, SaveClearAndLoad) {
    ScriptString text("AB");
    ASSERT_EQ(vk().MultiSprite_SetCG(2, 3, 1200), 1);
    ASSERT_EQ(vk().MultiSprite_SetText(5, 1, &text), 1);
    ASSERT_EQ(vk().MultiSprite_CharSpriteProperty_SetColor(5, 1, 0x1FF, 2, 3), 1);
    ASSERT_EQ(vk().MultiSprite_CharSpriteProperty_SetEdgeWeight(5, 1, 1.5f), 1);
    ScriptIntArray saved;
    ASSERT_EQ(vk().MultiSprite_Encode(&saved), 1);
    EXPECT_EQ(saved.GetRank(), 1);

    // Damaged or foreign data: 0, and the model stays as it was.
    ScriptIntArray damaged(saved.values());
    // Changing the magic int alone makes the decode refuse the data.
    damaged.values()[0] = 0x0054534E;  // "NST"
    ScriptIntArray floats(saved.values(), kScriptFloat);
    ScriptIntArray empty;
    for (ScriptIntArray* a : {&damaged, &floats, &empty}) EXPECT_EQ(vk().MultiSprite_Decode(a), 0);
    EXPECT_EQ(vk().MultiSprite_Decode(nullptr), 0);
    // None of the refused loads touched the model: it still encodes to what was saved.
    EXPECT_EQ(encoded(), saved.values());

    // A model with more: the load replaces it whole.
    ASSERT_EQ(vk().MultiSprite_SetCG(3, 9, 5), 1);
    ASSERT_NE(encoded(), saved.values());
    // The load replaces the model whole, so the record of type 3 number 9 made after the save is
    // gone.
    ASSERT_EQ(vk().MultiSprite_Decode(&saved), 1);
    EXPECT_EQ(encoded(), saved.values());
    EXPECT_EQ(vk().MultiSprite_GetCG(2, 3), 1200);

    ScriptIntArray wrong_type({}, kScriptFloat);
    EXPECT_EQ(vk().MultiSprite_Encode(&wrong_type), 0);
    // A failed encode leaves the float array without elements.
    EXPECT_EQ(wrong_type.GetNumof(), 0);
}

TEST_F(MultiSpriteExports, TheViewShowsPicturesPlaceholdersAndText) {
    ScriptString text("AB");
    vk().MultiSprite_SetCG(0, 1, 1200);
    // The missing CG makes a placeholder, not a failure.
    vk().MultiSprite_SetCG(4, 1, 99);  // no such CG
    vk().MultiSprite_SetText(5, 1, &text);
    vk().MultiSprite_SetPos(5, 1, 300, 200);
    // The first update creates engine sprites and returns 1; a second update with nothing changed
    // returns 0.
    EXPECT_EQ(vk().MultiSprite_UpdateView(), 1);
    EXPECT_EQ(vk().MultiSprite_UpdateView(), 0);

    // Picture sprites are numbered from 1000, here type 0 on 1000 and type 4 on 1001. Text
    // characters are numbered from 2000, one per character, so "AB" uses 2000 and 2001 only.
    EXPECT_EQ(vk().SP_GetWidth(1000), 20);
    EXPECT_EQ(vk().SP_GetPosY(1000), 300);
    EXPECT_EQ(vk().SP_GetZ(1000), 601);
    // The wallpaper placeholder: screen-sized, grey-blue where the label does not reach.
    EXPECT_EQ(vk().SP_GetWidth(1001), 640);
    EXPECT_EQ(vk().SP_GetHeight(1001), 480);
    int r = 0, g = 0, b = 0;
    ASSERT_EQ(vk().SP_GetPixelValue(1001, 2, 2, &r, &g, &b), 1);
    EXPECT_EQ(r, 128);
    EXPECT_EQ(g, 128);
    EXPECT_EQ(b, 160);
    EXPECT_EQ(vk().SP_IsUsing(2000), 1);
    EXPECT_EQ(vk().SP_IsUsing(2001), 1);
    EXPECT_EQ(vk().SP_IsUsing(2002), 0);
    EXPECT_EQ(vk().SP_GetPosX(2000), 300);
    EXPECT_EQ(vk().SP_GetPosX(2001), 308);

    // Rebuild deletes them; the next update brings them back on the same numbers.
    vk().MultiSprite_Rebuild();
    EXPECT_EQ(vk().SP_IsUsing(1000), 0);
    EXPECT_EQ(vk().SP_IsUsing(2000), 0);
    // The update after a rebuild counts as a change and returns 1.
    EXPECT_EQ(vk().MultiSprite_UpdateView(), 1);
    EXPECT_EQ(vk().SP_GetWidth(1000), 20);
    EXPECT_EQ(vk().SP_GetPosX(2001), 308);
}

TEST_F(MultiSpriteExports, RefusedValuesShowTheSetterMessages) {
    vk().MultiSprite_SetCG(0, 1, 1200);
    // Z -2 and alpha 300 are taken into the record; only the engine setters refuse them on update.
    vk().MultiSprite_SetZ(0, 1, -2);
    vk().MultiSprite_SetAlpha(0, 1, 300);
    const size_t before = engine_.errors().size();
    EXPECT_EQ(vk().MultiSprite_UpdateView(), 1);
    ASSERT_EQ(engine_.errors().size(), before + 2);
    // Blend rate is logged before Z, and the sprite keeps Z 0 and blend 255.
    EXPECT_EQ(engine_.errors()[before], "SP_SetBlendRate\nnSP=1000\nnBlendRate=300");
    EXPECT_EQ(engine_.errors()[before + 1], "SP_SetZ\nnSP=1000\nnZ=-2\n");
    EXPECT_EQ(vk().SP_GetZ(1000), 0);
    EXPECT_EQ(vk().SP_GetBlendRate(1000), 255);
}

TEST_F(MultiSpriteExports, LinkedRecordsFollowTheMessageFrameSwitch) {
    vk().MultiSprite_SetCG(0, 1, 1200);  // faces are linked
    vk().MultiSprite_SetCG(3, 1, 1200);
    ASSERT_EQ(vk().MultiSprite_SetLinkedMessageFrame(3, 1, 0x100), 1);  // low byte 0: not linked
    vk().MultiSprite_UpdateView();
    vk().MultiSprite_SetAllShowMessageFrame(0);
    // Hiding the frame changes the linked sprite, so the update returns 1. Sprite 1000, the linked
    // type 0 record, is hidden, while 1001 of type 3 stays shown.
    EXPECT_EQ(vk().MultiSprite_UpdateView(), 1);
    EXPECT_EQ(vk().SP_GetShow(1000), 0);
    EXPECT_EQ(vk().SP_GetShow(1001), 1);
    vk().MultiSprite_SetAllShowMessageFrame(1);
    EXPECT_EQ(vk().MultiSprite_UpdateView(), 1);
    // Switching the frame back shows the linked sprite again.
    EXPECT_EQ(vk().SP_GetShow(1000), 1);
}

}  // namespace
