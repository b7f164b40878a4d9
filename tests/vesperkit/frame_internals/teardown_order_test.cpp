// The engine's own objects at teardown: each is released by the root exactly once, and the error
// reporter, which every other object may still report through, goes last.
#include <gtest/gtest.h>

#include "support/engine_host.h"
#include "vesperkit/frame/tarn.h"

namespace {

class OwnObjects : public testing::Test {
protected:
    void SetUp() override {
        platform::set_clock(&clock_);
        host_.load_service_modules(VK_LIB_DIR);
        ASSERT_EQ(Init(host_.hostcore(), 1), 1);
    }
    void TearDown() override {
        host_.release_root();
        platform::set_clock(nullptr);
    }
    platform::SteppedClock clock_;
    host::ReferenceHost host_;
};

// The test keeps one reference of its own on each object: after the root's teardown that one is the
// last, so its release ends the object. A root that skipped one would leave it alive (Release
// answers more than 0); one that released twice would have ended it already (the sanitizer build
// reports the use after free).
TEST_F(OwnObjects, TheRootReleasesEachOnce) {
    CTARN* root = g_pTARN;
    struct Held {
        const char* name;
        IInterface* object;
    };
    // Those that hold no reference on one another, so the root's release is each one's last but ours.
    const Held held[] = {{"CCheckClick", root->check_click()}, {"CTimer", root->timer_gle()},
                         {"CCSVFile", root->csv_file()}};
    for (const Held& h : held) {
        ASSERT_NE(h.object, nullptr) << h.name;
        h.object->AddRef();
    }
    host_.release_root();
    for (const Held& h : held) EXPECT_EQ(h.object->Release(), 0) << h.name;
}

// Every object that reports through the error reporter holds a reference on it; the root's own
// reference goes at the end of teardown, and by then no other holder may keep it alive.
TEST_F(OwnObjects, NoObjectKeepsTheErrorReporterAfterTeardown) {
    CErrorMessage* errors = g_pTARN->error_message();
    errors->AddRef();
    host_.release_root();
    EXPECT_EQ(errors->Release(), 0) << "every other holder let go before the root's last release";
}

}  // namespace
