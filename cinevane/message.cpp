/*
 * Formats the text into a stack buffer, where vsnprintf cuts it to fit kMessageBufferSize with its
 * terminator, then shows it in one message box.
 */
#include "cinevane/message.h"

#include <cstdarg>
#include <cstdio>

#include "platform/message_box.h"

namespace cinevane {

void show_message(const char* format, ...) {
    char text[kMessageBufferSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    platform::MessageBoxRequest request;
    request.owner = nullptr;
    request.has_title = true;
    request.title = kMessageTitle;
    request.text = text;
    request.topmost = true;
    request.foreground = true;
    platform::message_box(request);
}

}  // namespace cinevane
