/*
 * Sets a script string's text, treating null as empty.
 */
#include "host/script_values.h"

namespace host {

void ScriptString::Set(const char* text) { text_ = text ? text : ""; }

}  // namespace host
