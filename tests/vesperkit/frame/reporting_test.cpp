// Reports after start-up, the Error export and the diagnostic exports.
#include <gtest/gtest.h>

#include "interfaces/error_message.h"
#include "support/engine_host.h"
#include "support/script_values.h"

namespace {

using test_support::EngineHost;
using test_support::ScriptString;
using test_support::sjis;

// Error hands the script's text to the error display as it stands, so "%s", "%d" and "%%" are not
// treated as format directives. It appends one line break and answers 0.
TEST(Error, ShowsTheTextUnformattedWithALineBreak) {
    EngineHost engine;
    ASSERT_TRUE(engine.init());
    ScriptString text("100%s done %d%%");
    EXPECT_EQ(engine.vk.Error(&text), 0);
    ASSERT_EQ(engine.errors().size(), 1u);
    EXPECT_EQ(engine.errors()[0], "100%s done %d%%\n");
}

// Both texts go through the same report buffer, one error entry each.
TEST(Error, LongTextsAreCutAtTheReportBuffer) {
    EngineHost engine;
    ASSERT_TRUE(engine.init());
    // 16 382 characters and the line break fit exactly; longer texts lose their end.
    ScriptString fits(std::string(16382, 'a'));
    engine.vk.Error(&fits);
    ScriptString too_long(std::string(20000, 'b'));
    engine.vk.Error(&too_long);
    ASSERT_EQ(engine.errors().size(), 2u);
    EXPECT_EQ(engine.errors()[0], std::string(16382, 'a') + "\n");
    // The 20 000-character text keeps only its first 16 383 characters. The line break would have
    // come after them, so it is lost with the rest.
    EXPECT_EQ(engine.errors()[1], std::string(16383, 'b'));
}

TEST(ErrorMessage, AFormattedReportOf16383CharactersIsShownWhole) {
    EngineHost engine;
    ASSERT_TRUE(engine.init());
    // The reporter comes back through GetInterface with a reference the test gives back with
    // Release at the end.
    auto* reporter = static_cast<IErrorMessage*>(engine.vk.GetInterface(&IID_ITarnErrorMessage));
    ASSERT_NE(reporter, nullptr);
    const std::string text(16383, 'x');
    // Formatting with "%s" yields exactly the 16 383 characters the buffer holds, and no line
    // break is added, unlike with Error.
    reporter->Open("%s", text.c_str());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
    reporter->Open(nullptr);
#pragma GCC diagnostic pop
    // Only the first Open produced an error entry.
    ASSERT_EQ(engine.errors().size(), 1u);
    EXPECT_EQ(engine.errors()[0], text);
    EXPECT_EQ(platform::debug_lines().back(), sjis("〓ERROR〓 format=NULL @ CErrorMessage::Open @ TARN2\n"));
    reporter->Release();
}

TEST(ErrorMessage, WithoutTheVmsErrorDisplayNothingIsShown) {
    // The VM's error display is made unobtainable before init, so Error has nowhere to show its
    // text. It still answers 0, and no message box appears in its place.
    platform::fail("vm.IVMErrorMsg");
    EngineHost engine;
    ASSERT_TRUE(engine.init());
    ScriptString text("lost");
    EXPECT_EQ(engine.vk.Error(&text), 0);
    EXPECT_TRUE(engine.errors().empty());
    EXPECT_TRUE(engine.message_boxes().empty());
}

struct StackCase {
    int depth;
    std::string expected;
};

TEST(DebugGetFuncStack, NamesFramesUpToTheDepth) {
    EngineHost engine;
    ASSERT_TRUE(engine.init());
    auto& vm = engine.host().vm;
    vm.func_name.names_ = {"main", "scene", "draw"};
    // Depth 0..3: frame ids 2, 0, 5 (no function), -1 (none), 1.
    vm.call_stack.frames_ = {2, 0, 5, -1, 1};
    vm.call_stack.functions_ = {0, 1, 2, -1, -1, -1};
    const std::string arrow = sjis("←");
    const StackCase cases[] = {
        {0, "draw" + arrow},
        {1, "draw" + arrow + "main" + arrow},
        {-1, "draw" + arrow + "main" + arrow + "scene" + arrow},
        {99, "draw" + arrow + "main" + arrow + "scene" + arrow},
        // depth + 1 does not fit an int: the walk still ends at the stack's end, at once.
        {2147483647, "draw" + arrow + "main" + arrow + "scene" + arrow},
    };
    for (const auto& c : cases) {
        // The output starts as "old", so each result shows that the export replaces the string
        // rather than appending to it.
        ScriptString out("old");
        engine.vk.Debug_GetFuncStack(&out, c.depth);
        EXPECT_EQ(out.text(), c.expected) << c.depth;
    }
    // With no frames at all, the result is the empty string, even when the depth asks for the
    // whole stack.
    vm.call_stack.frames_.clear();
    ScriptString out("old");
    engine.vk.Debug_GetFuncStack(&out, -1);
    EXPECT_EQ(out.text(), "");
}

TEST(DebugPause, PausesIntoTheScriptDebuggerWhenThereIsOne) {
    EngineHost engine;
    ASSERT_TRUE(engine.init());
    // Debug_Pause reaches the VM's debug-pause interface exactly once.
    engine.vk.Debug_Pause();
    EXPECT_EQ(engine.host().vm.debug_pause.pauses_, 1);
}

TEST(DebugPause, DoesNothingWithoutOne) {
    // The VM's debug-pause interface is made unobtainable here, and Debug_Pause then returns
    // without pausing or failing.
    platform::fail("vm.IVMDebugPause");
    EngineHost engine;
    ASSERT_TRUE(engine.init());
    engine.vk.Debug_Pause();
    EXPECT_EQ(engine.host().vm.debug_pause.pauses_, 0);
}

TEST(MemoryFigures, AreZeroOutsideDebugMode) {
    EngineHost engine;
    ASSERT_TRUE(engine.init());
    EXPECT_EQ(engine.vk.Debug_GetCurrentAllocatedMemorySize(), 0);
    EXPECT_EQ(engine.vk.Debug_GetMaxAllocatedMemorySize(), 0);
}

}  // namespace
