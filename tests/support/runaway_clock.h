#pragma once
// A clock that is always ahead of any time asked about: every look moves it an hour on, so a
// stream paced by it never waits. Safe to read from several threads.
#include <atomic>
#include <cstdint>

#include "platform/clock.h"

namespace test_support {

class RunawayClock : public platform::Clock {
public:
    uint32_t tick_ms() override { return now_.fetch_add(kStepMs); }
    void sleep_ms(uint32_t) override {}
    platform::LocalTime local_time() override { return {}; }

private:
    static constexpr uint32_t kStepMs = 3600000;
    std::atomic<uint32_t> now_{0};
};

}  // namespace test_support
