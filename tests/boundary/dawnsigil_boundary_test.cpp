// The logo player's exports, generated from its export list and called with hostile arguments in
// each state of the library (see export_boundary_test.cpp). Its Run keeps the thread by design; it
// is made harmless, not skipped: the host's window-message pump answers "stop" at once, so Run ends
// at its first pump and lets go of everything as at any end.
#include <gtest/gtest.h>

#include "boundary/export_rows.h"
#include "dawnsigil/exports.h"
#include "fixtures/logo_rig.h"

namespace {

using boundary::expect_all;
using boundary::sweep_all;

const std::vector<boundary::ExportRow> kDawnsigil = {DAWNSIGIL_EXPORTS(VK_SWEEP_ROW)};

// The logo player: Init is tried with a null host (failed), then with the host (good); Run releases
// everything at its end, which is the library's teardown.
class DawnsigilBoundary : public dawnsigil_fixtures::LogoRig {};

TEST_F(DawnsigilBoundary, InEveryStateAndStillPlaysAfterwards) {
    host_.win_msg.quit_after(0);
    platform::ModuleHandle module = platform::find_module("Dawnsigil.dll");
    expect_all(sweep_all(kDawnsigil, module), 0, "before Init");

    ASSERT_EQ(init_(nullptr), 0);
    sweep_all(kDawnsigil, module);
    ASSERT_EQ(init(), 1);
    sweep_all(kDawnsigil, module);  // Run, swept, plays and tears down
    sweep_all(kDawnsigil, module);

    // After all that the logo still plays a whole scene.
    host_.win_msg.quit_after(-1);
    ASSERT_EQ(init(), 1);
    run(1);
    EXPECT_TRUE(window_is(255, 255, 255));
}

}  // namespace
