// Every export of the sprite engine, the file operations and the joystick library (the logo player
// has its own file: its export names clash with the engine's), generated from the export lists, called with hostile
// arguments (null, 0, -1, INT_MIN, INT_MAX; strings null and empty; pointers null and a small valid
// object) in each state of its library: before Init, after a failed Init, after a good Init and
// after teardown. Nothing may crash, hang or trip the sanitizers; without a started library every
// export answers its failure value and reports nothing, and a started one still works afterwards.
//
// The exports that block by design are made harmless rather than skipped: message boxes answer
// through the platform's sink and the VM's error display only records.
#define VK_EXPORT_LISTS_ONLY
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/joystick.h"
#include "ordwell/exports.h"
#include "platform/modules.h"
#include "boundary/export_rows.h"
#include "support/engine_host.h"
#include "support/temp_dir.h"
#include "tessaly/exports.h"
#include "vesperkit/exports.h"

namespace {

using boundary::ExportRow;
using boundary::expect_all;
using boundary::Results;
using boundary::sweep_all;
using test_support::EngineHost;

const std::vector<ExportRow> kVesperkit = {VESPERKIT_EXPORTS(VK_SWEEP_ROW)};
const std::vector<ExportRow> kOrdwell = {ORDWELL_EXPORTS(VK_SWEEP_ROW)};
const std::vector<ExportRow> kTessaly = {TESSALY_EXPORTS(VK_SWEEP_ROW)};

#undef VK_SWEEP_ROW

// Without a started engine every export answers its failure value: 0 (null, false), and -1 for
// the alpha-map query and the character-sprite handle, whose 0 is a value.
void expect_engine_failure_values(const Results& results, const char* state) {
    for (const auto& [name, values] : results) {
        const long long failure = name == "SP_GetAMapValue" || name == "CharSpriteManager_CreateHandle" ? -1 : 0;
        for (long long v : values) EXPECT_EQ(v, failure) << name << " " << state;
    }
}

// The engine keeps one root per process, and it starts only once: one test per pair of states.
class VesperkitBoundary : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine_.loaded()); }
    platform::ModuleHandle module() { return platform::find_module("Vesperkit.dll"); }
    // Nothing was reported since the last look.
    void expect_nothing_reported(const char* state) {
        EXPECT_EQ(engine_.errors().size(), errors_seen_) << state;
        EXPECT_EQ(engine_.message_boxes().size(), boxes_seen_) << state;
    }
    void note_reports() {
        errors_seen_ = engine_.errors().size();
        boxes_seen_ = engine_.message_boxes().size();
    }
    EngineHost engine_;
    size_t errors_seen_ = 0, boxes_seen_ = 0;
};

TEST_F(VesperkitBoundary, BeforeInitAfterAFailedInitAndAfterTeardown) {
    expect_engine_failure_values(sweep_all(kVesperkit, module()), "before Init");
    expect_nothing_reported("before Init");

    platform::fail("Vesperkit.new.CCSVFile");
    ASSERT_FALSE(engine_.init());
    platform::heal_all();
    note_reports();
    expect_engine_failure_values(sweep_all(kVesperkit, module()), "after a failed Init");
    expect_nothing_reported("after a failed Init");

    engine_.host().release_root();
    expect_engine_failure_values(sweep_all(kVesperkit, module()), "after teardown");
    expect_nothing_reported("after teardown");
}

TEST_F(VesperkitBoundary, AfterAGoodInitAndAfterTeardown) {
    ASSERT_TRUE(engine_.init());
    sweep_all(kVesperkit, module());
    // The engine still runs: a sprite is made and drawn, the frame loop goes on.
    auto& vk = engine_.vk;
    vk.SP_DeleteAll();
    EXPECT_EQ(vk.SP_Create(3, 4, 4, 10, 20, 30, 255), 1);
    EXPECT_EQ(vk.SP_Count(), 1);
    EXPECT_EQ(vk.Update(), 1);

    engine_.host().release_root();
    note_reports();
    expect_engine_failure_values(sweep_all(kVesperkit, module()), "after teardown");
    expect_nothing_reported("after teardown");
}

// File operations keep nothing between calls; the sweep runs inside a folder of its own, which it
// must leave as it found it (empty paths and null strings name nothing).
TEST(OrdwellBoundary, EveryExportAnswersZeroAndTouchesNothing) {
    test_support::TempDir dir;
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    platform::ModuleHandle module = platform::load_module(std::string(VK_LIB_DIR) + "/libOrdwell.so");
    ASSERT_NE(module, nullptr);
    expect_all(sweep_all(kOrdwell, module), 0, "in an empty folder");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    std::filesystem::current_path(saved);
}

// The joystick library binds the host once: first without a joystick, then with one.
TEST(TessalyBoundary, WithoutAndWithAJoystick) {
    host::ReferenceHost reference_host;
    ASSERT_NE(platform::load_module(std::string(VK_LIB_DIR) + "/libHostcore.so"), nullptr);
    platform::ModuleHandle module = platform::load_module(std::string(VK_LIB_DIR) + "/libTessaly.so");
    ASSERT_NE(module, nullptr);
    static host::Joystick joystick;  // the library keeps it for its life
    joystick.set_device_count(1);
    joystick.set_button(0, 2, true);
    reference_host.provide(IID_IJoystick, &joystick, "IJoystick");

    platform::fail("host.IJoystick");
    expect_all(sweep_all(kTessaly, module), 0, "without a joystick");
    platform::heal_all();

    sweep_all(kTessaly, module);
    auto count = reinterpret_cast<int (*)()>(platform::find_export(module, "Joystick_GetNumofDevice"));
    auto key = reinterpret_cast<int (*)(int, int)>(platform::find_export(module, "Joystick_IsKeyDown"));
    auto clear = reinterpret_cast<void (*)()>(platform::find_export(module, "Joystick_ClearCaptureFlag"));
    clear();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(key(0, 2), 1);
}

}  // namespace
