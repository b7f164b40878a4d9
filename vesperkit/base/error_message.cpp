/*
 * Formats reports printf-style and routes them. Before a VM is set, a report becomes a debug line
 * and a message box with a stop icon; once a VM is set, it goes to the VM's IVMErrorMsg display.
 * Open only packs its variadic arguments for open_formatted. report passes its text as an
 * argument, so the text is never parsed as a format. ShowPlainMessageBox does not go through the
 * VM at all.
 */
#include "vesperkit/base/error_message.h"

#include <cstdio>
#include <string>

#include "interfaces/guids.h"
#include "platform/cp932_literal.h"
#include "platform/debug_output.h"
#include "platform/message_box.h"

using namespace platform::literals;

namespace {

// vsnprintf never writes past the buffer: longer texts are cut at 16 383 characters.
std::string format_report(const char* format, va_list args) {
    char buffer[kReportBufferSize];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

}  // namespace

void CErrorMessage::Open(const char* format, ...) {
    va_list args;
    va_start(args, format);
    open_formatted(format, args);
    va_end(args);
}

void CErrorMessage::open_formatted(const char* format, va_list args) {
    // A null format is only logged to the debugger, and nothing is shown.
    if (!format) {
        platform::output_debug_string("〓ERROR〓 format=NULL @ CErrorMessage::Open @ TARN2\n"_cp932);
        return;
    }
    const std::string text = format_report(format, args);
    if (!m_pIVM) {
        platform::output_debug_string("〓ERROR〓 m_pIVM=NULL @ CErrorMessage::Open @ TARN2\n"_cp932);
        platform::MessageBoxRequest box;
        box.text = text;
        box.icon = platform::MessageBoxIcon::kStop;
        platform::message_box(box);
        return;
    }
    // If the VM offers no error display, the report is dropped without any output.
    auto* display = static_cast<IVMErrorMsg*>(m_pIVM->GetInterface(IID_IVMErrorMsg));
    if (display) display->Show(text.c_str());
}

void CErrorMessage::SetHostInterfaces(IVM* vm, IMsgBox* msg_box, IShutdown* shutdown, IVMDebugPause* debug_pause,
                                      IVMFuncName* func_name, IVMCallStack* call_stack) {
    m_pIVM = vm;
    m_pIMsgBox = msg_box;
    m_pIShutdown = shutdown;
    m_pIVMDebugPause = debug_pause;
    m_pIVMFuncName = func_name;
    m_pIVMCallStack = call_stack;
}

int CErrorMessage::report(const char* text) {
    // A null text shows as an empty line.
    Open("%s\n", text ? text : "");
    return 0;
}

bool ShowPlainMessageBox(const char* format, ...) {
    va_list args;
    va_start(args, format);
    platform::MessageBoxRequest box;
    box.has_title = true;
    box.title = "Vesperkit.dll";
    box.text = format_report(format, args);
    box.buttons = platform::MessageBoxButtons::kOk;
    box.foreground = true;
    box.topmost = true;
    // format_report has already consumed the arguments, so va_end can come before the box is
    // shown.
    va_end(args);
    platform::message_box(box);
    return false;
}
