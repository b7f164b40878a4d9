/*
 * Shows a printf-style message box under the library's title, passing the variadic arguments on as
 * a va_list.
 */
#include "dawnsigil/message.h"

#include <cstdarg>

#include "platform/message_box.h"

namespace dawnsigil {

void show_message(const char* format, ...) {
    va_list args;
    va_start(args, format);
    platform::show_formatted_box(kMessageTitle, false, kMessageBufferSize, format, args);
    va_end(args);
}

}  // namespace dawnsigil
