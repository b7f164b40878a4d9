// Exports of error reporting and diagnostics.
#include <string>

#include "platform/cp932_literal.h"
#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"

using namespace platform::literals;

using vesperkit::frame::with_started_root;

int Error(IString* text) {
    return with_started_root(0, [&](CTARN& root) {
        const char* bytes = text ? text->Get() : nullptr;
        root.error_message()->report(bytes ? bytes : "");
        return 0;
    });
}

int Debug_GetCurrentAllocatedMemorySize() {
    return with_started_root(0, [](CTARN& root) { return int(root.frame_loop().current_memory_mib()); });
}

int Debug_GetMaxAllocatedMemorySize() {
    return with_started_root(0, [](CTARN& root) { return int(root.frame_loop().peak_memory_mib()); });
}

// The function names of the call stack, frame 0 first, each followed by "←". A depth of 0 or more
// takes the frames 0 to depth, but never more than the stack has.
void Debug_GetFuncStack(IString* out, int depth) {
    with_started_root([&](CTARN& root) {
        if (!out) return;
        IVMCallStack* stack = root.vm_call_stack();
        IVMFuncName* names = root.vm_func_name();
        std::string result;
        if (stack && names) {
            const int n = stack->GetDepth();
            // 64-bit bound: depth + 1 must not overflow, and frames past the stack's depth hold
            // nothing, so the walk stops at the stack's end.
            int64_t end = depth >= 0 && n >= 0 ? int64_t(depth) + 1 : int64_t(n);
            if (n >= 0 && end > n) end = n;
            for (int64_t i = 0; i < end; ++i) {
                const int frame = stack->GetFrameAt(int(i));
                if (frame < 0) continue;
                const int function = stack->GetFunctionIndex(frame);
                if (function < 0) continue;
                const char* name = names->GetName(function);
                result += name ? name : "";
                result += "←"_cp932;
            }
        }
        out->Set(result.c_str());
    });
}

void Debug_Pause() {
    with_started_root([](CTARN& root) {
        if (IVMDebugPause* pause = root.vm_debug_pause()) pause->Pause();
    });
}
