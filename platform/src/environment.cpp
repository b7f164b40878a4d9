/*
 * Reads an environment switch, which is on only when the variable's value is exactly "1".
 */
#include "platform/environment.h"

#include <cstdlib>
#include <cstring>

namespace platform {

bool environment_switch(const char* name) {
    const char* value = name ? std::getenv(name) : nullptr;
    return value && std::strcmp(value, "1") == 0;
}

}  // namespace platform
