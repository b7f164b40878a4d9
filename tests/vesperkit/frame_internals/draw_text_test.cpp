// The engine's copy of the text style passes on only real changes.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/event_log.h"
#include "host/reference_host.h"
#include "platform/codepage.h"
#include "platform/modules.h"
#include "vesperkit/text/tarn_draw_text.h"

namespace {

// The fixture loads the service modules so that Create finds its text drawer. It then clears the
// host's event log, so only the test's own setter calls are counted.
class DrawText : public testing::Test {
protected:
    void SetUp() override {
        host_.load_service_modules(VK_LIB_DIR);
        text_ = CTarnDrawText::Create();
        ASSERT_NE(text_, nullptr);
        host::clear_events();
    }
    void TearDown() override { text_->Release(); }
    // passed_on counts the logged "Scrivet2.<setter>" events, that is, how often a setter was
    // forwarded to the text drawer.
    long passed_on(const std::string& setter) {
        const auto events = host::events();
        return std::count(events.begin(), events.end(), "Scrivet2." + setter);
    }
    host::ReferenceHost host_;
    CTarnDrawText* text_ = nullptr;
};

// The face names are GBK bytes, the code page of the fonts' character set.
const std::string kSong = "\xCB\xCE\xCC\xE5";
const std::string kHei = "\xBA\xDA\xCC\xE5";

TEST_F(DrawText, AFaceOtherThanSongIsFontZeroAndPassesNothing) {
    // A face other than kSong selects font zero, which is already current, so nothing is passed
    // on, and GetFont names font zero as kHei.
    text_->SetFont("Arial");
    EXPECT_EQ(passed_on("SetFont"), 0);
    EXPECT_EQ(text_->GetFont(), kHei);
    text_->SetFont(kSong.c_str());
    // The repeated kSong is no change; the counted two are the first kSong and the return to kHei.
    text_->SetFont(kSong.c_str());
    EXPECT_EQ(text_->GetFont(), kSong);
    text_->SetFont(kHei.c_str());
    EXPECT_EQ(passed_on("SetFont"), 2);
}

TEST_F(DrawText, ColoursAreStoredAsBytesAndOutOfRangeValuesPassEveryTime) {
    // 300 is stored as a byte: 300 mod 256 = 44. The stored 44 never equals the requested 300, so
    // the repeat is passed on again.
    text_->SetColor(300, 0, 0);
    text_->SetColor(300, 0, 0);
    int r = -1, g = -1, b = -1;
    text_->GetColor(&r, &g, &b);
    EXPECT_EQ(r, 44);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(passed_on("SetColor"), 2);
    // Asking for 44 itself matches the stored byte and costs no call.
    text_->SetColor(44, 0, 0);
    EXPECT_EQ(passed_on("SetColor"), 2);
}

TEST_F(DrawText, UnchangedValuesCostNoCall) {
    const int size = text_->GetSize();
    text_->SetSize(size);
    text_->SetWeight(text_->GetWeight());
    text_->SetUnderline(text_->GetUnderline());
    // Negating the strike-out flag and stepping the style value are real changes, each forwarded
    // once.
    text_->SetStrikeOut(!text_->GetStrikeOut());
    text_->SetStyleValue(text_->GetStyleValue() + 1);
    EXPECT_EQ(passed_on("SetSize"), 0);
    EXPECT_EQ(passed_on("SetWeight"), 0);
    EXPECT_EQ(passed_on("SetUnderline"), 0);
    EXPECT_EQ(passed_on("SetStrikeOut"), 1);
    EXPECT_EQ(passed_on("SetStyleValue"), 1);
    text_->SetSize(size + 2);
    EXPECT_EQ(text_->GetSize(), size + 2);
    EXPECT_EQ(passed_on("SetSize"), 1);
}

TEST(DrawTextCreate, FailsWithoutTheTextDrawer) {
    // With the text drawer's module unregistered, Create has nothing to draw with and returns
    // null.
    platform::unregister_module("Scrivet2");
    EXPECT_EQ(CTarnDrawText::Create(), nullptr);
}

}  // namespace
