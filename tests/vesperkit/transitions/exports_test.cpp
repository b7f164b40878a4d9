// The transition exports of a started engine: the three calls, their refusals and messages, and the
// frames shown on the window, from the previous view to the current scene.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "support/sprite_engine.h"

namespace {

using test_support::sjis;
using test_support::SpriteEngine;

const char kBeginFailed[] = "トランジション%d番の開始に失敗しました";

class TransitionExports : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine_.start({64, 48})); }
    test_support::VesperkitExports& vk() { return engine_.vk(); }
    // Blue, green and red of the window image at (x, y).
    uint32_t shown(int x, int y) {
        const auto& image = engine_.host().host().main_surface.window_image();
        uint32_t p;
        std::memcpy(&p, image.data() + (size_t(y) * 64 + x) * 4, 4);
        return p & 0xFFFFFFu;
    }
    std::string begin_failed(int number) {
        char text[128];
        std::snprintf(text, sizeof text, sjis(kBeginFailed).c_str(), number);
        return text;
    }
    SpriteEngine engine_;
};

TEST_F(TransitionExports, FadeFromTheLastFrameToTheCurrentScene) {
    ASSERT_EQ(vk().SetWP_Color(0x10, 0x20, 0x30), 1);
    ASSERT_EQ(vk().Update(), 1);  // the old scene: what was last shown
    ASSERT_EQ(vk().SetWP_Color(0xE0, 0xD0, 0xC0), 1);
    ASSERT_EQ(vk().TRANS_Begin(1), 1);
    const int presented = engine_.host().host().main_surface.present_count();
    ASSERT_EQ(vk().TRANS_Update(0.0f), 1);
    EXPECT_EQ(shown(5, 5), 0x102030u);
    ASSERT_EQ(vk().TRANS_Update(1.0f), 1);
    EXPECT_EQ(shown(63, 47), 0xE0D0C0u);
    EXPECT_EQ(engine_.host().host().main_surface.present_count(), presented + 2);
    // Rates from scripts reach the transition as they are.
    for (float r : {-1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(vk().TRANS_Update(r), 1);
    ASSERT_EQ(vk().TRANS_End(), 1);
    EXPECT_EQ(shown(0, 0), 0xE0D0C0u);  // the ordinary frame drawn at the end
    EXPECT_TRUE(engine_.errors().empty());
}

TEST_F(TransitionExports, RefusalsReportAndLeaveTheRunningTransitionAlone) {
    EXPECT_EQ(vk().TRANS_Update(0.5f), 0);
    ASSERT_EQ(engine_.errors().size(), 1u);
    EXPECT_EQ(engine_.errors().back(), sjis("トランジションの更新に失敗しました"));
    EXPECT_EQ(vk().TRANS_End(), 0);
    EXPECT_EQ(engine_.errors().back(), sjis("トランジションの終了に失敗しました"));
    for (int number : {0, 54, -1}) {
        EXPECT_EQ(vk().TRANS_Begin(number), 0) << number;
        EXPECT_EQ(engine_.errors().back(), begin_failed(number));
    }
    ASSERT_EQ(vk().TRANS_Begin(53), 1);
    EXPECT_EQ(vk().TRANS_Begin(1), 0);  // one at a time
    EXPECT_EQ(engine_.errors().back(), begin_failed(1));
    EXPECT_EQ(vk().TRANS_Update(0.5f), 1);
    EXPECT_EQ(vk().TRANS_End(), 1);
    EXPECT_EQ(vk().TRANS_End(), 0);
    EXPECT_EQ(engine_.errors().size(), 7u);
}

}  // namespace
