// The root's click checker and resettable timer, over the reference host's input device and clock.
#include <gtest/gtest.h>

#include "host/host_objects.h"
#include "platform/clock.h"
#include "support/table_slot.h"
#include "vesperkit/base/allocate.h"
#include "vesperkit/frame/check_click.h"
#include "vesperkit/frame/timer.h"

namespace {

using test_support::slot_of;

TEST(CheckClick, OperationsStandInTheirPlaces) {
    EXPECT_EQ(slot_of(&ICheckClick::Clear), 2);
    EXPECT_EQ(slot_of(&ICheckClick::IsClicked), 3);
    EXPECT_EQ(slot_of(&ICheckClick::Destroy), 4);
    EXPECT_EQ(slot_of(&ICheckClick::SetEnable), 5);
    EXPECT_EQ(slot_of(&ITimerGLE::Reset), 2);
    EXPECT_EQ(slot_of(&ITimerGLE::Get), 3);
    EXPECT_EQ(slot_of(&ITimerGLE::Destroy), 4);
}

// Return, Control and the left button count as a click, only while enabled; nothing else does.
TEST(CheckClick, CountsReturnControlAndTheLeftButtonWhileEnabled) {
    host::InputDevice input;
    CCheckClick* click = vesperkit::allocate<CCheckClick>("CCheckClick", &input);
    ASSERT_NE(click, nullptr);
    const struct {
        int vk;
        bool clicks;
    } keys[] = {{0x0D, true}, {0x11, true}, {0x01, true}, {0x02, false}, {0x04, false}, {0x20, false}, {0x1B, false}};
    for (const auto& k : keys) {
        input.ClearAllFlags();
        input.press(k.vk);
        click->SetEnable(false);
        EXPECT_FALSE(click->IsClicked()) << "disabled, key " << k.vk;
        click->SetEnable(true);
        EXPECT_EQ(click->IsClicked(), k.clicks) << "key " << k.vk;
    }
    // Clear clears the device's flags: the click is gone.
    input.press(0x0D);
    click->Clear();
    EXPECT_FALSE(click->IsClicked());
    click->Destroy();
}

TEST(CheckClick, WithoutAnInputDeviceNothingIsClickedAndClearIsHarmless) {
    CCheckClick* click = vesperkit::allocate<CCheckClick>("CCheckClick", nullptr);
    ASSERT_NE(click, nullptr);
    click->SetEnable(true);
    click->Clear();
    EXPECT_FALSE(click->IsClicked());
    EXPECT_EQ(click->Release(), 0);
}

// Elapsed time since the last reset, in host milliseconds, right across the clock's wrap.
TEST(Timer, CountsFromTheLastResetAcrossTheClocksWrap) {
    platform::SteppedClock clock(0xFFFFFF00u);
    platform::set_clock(&clock);
    host::Timer host_timer;
    CTimer* timer = vesperkit::allocate<CTimer>("CTimer", &host_timer);
    ASSERT_NE(timer, nullptr);
    timer->Reset();
    clock.advance(0x80);
    EXPECT_EQ(timer->Get(), 0x80u);
    clock.advance(0x100);  // past the wrap
    EXPECT_EQ(timer->Get(), 0x180u);
    timer->Reset();
    EXPECT_EQ(timer->Get(), 0u);
    clock.advance(5);
    EXPECT_EQ(timer->Get(), 5u);
    timer->Destroy();
    platform::set_clock(nullptr);
}

TEST(Timer, WithoutAHostTimerItAnswersZero) {
    CTimer* timer = vesperkit::allocate<CTimer>("CTimer", nullptr);
    ASSERT_NE(timer, nullptr);
    timer->Reset();
    EXPECT_EQ(timer->Get(), 0u);
    EXPECT_EQ(timer->Release(), 0);
}

}  // namespace
