/*
 * Routes message box requests to a sink that can be swapped at run time, or else prints them to
 * stderr and answers with the buttons' default. A mutex guards the shared sink; message_box copies
 * it under the lock and calls the copy after releasing it, so a long-running or re-entrant sink
 * does not hold the lock.
 */
#include "platform/message_box.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <mutex>

#include "platform/codepage.h"

namespace platform {
namespace {

std::mutex sink_mutex;
MessageBoxSink& sink() {
    // Allocated and never destroyed, so the sink stays usable during static destruction.
    static MessageBoxSink* s = new MessageBoxSink;
    return *s;
}

MessageBoxAnswer default_answer(MessageBoxButtons buttons) {
    switch (buttons) {
    case MessageBoxButtons::kOk: return MessageBoxAnswer::kOk;
    case MessageBoxButtons::kOkCancel: return MessageBoxAnswer::kOk;
    case MessageBoxButtons::kRetryCancel: return MessageBoxAnswer::kCancel;  // never loops
    case MessageBoxButtons::kYesNo: return MessageBoxAnswer::kNo;
    }
    // Reached only for a value outside the enum's cases.
    return MessageBoxAnswer::kOk;
}

MessageBoxAnswer write_to_stderr(const MessageBoxRequest& request) {
    std::fprintf(stderr, "[message box] %s\n%s\n", request.has_title ? to_utf8(request.title).c_str() : "(no title)",
                 to_utf8(request.text).c_str());
    return default_answer(request.buttons);
}

}  // namespace

void set_message_box_sink(MessageBoxSink new_sink) {
    std::lock_guard lock(sink_mutex);
    sink() = std::move(new_sink);
}

MessageBoxAnswer message_box(const MessageBoxRequest& request) {
    MessageBoxSink current;
    {
        std::lock_guard lock(sink_mutex);
        current = sink();
    }
    return current ? current(request) : write_to_stderr(request);
}

void show_formatted_box(const char* title, bool foreground, std::size_t buffer_size, const char* format,
                        va_list args) {
    std::string text(buffer_size, '\0');
    const int length = std::vsnprintf(text.data(), buffer_size, format, args);
    // vsnprintf returns the untruncated length: with buffer_size 16 and 40 characters of output,
    // length is 40 and the text keeps 15. An error gives empty text.
    text.resize(length < 0 ? 0 : std::min(static_cast<std::size_t>(length), buffer_size - 1));
    MessageBoxRequest request;
    request.has_title = true;
    request.title = title;
    request.text = std::move(text);
    request.topmost = true;
    request.foreground = foreground;
    message_box(request);
}

}  // namespace platform
