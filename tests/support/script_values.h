#pragma once
// The reference host's script values, under the names the tests use.
#include "host/script_values.h"

namespace test_support {
using host::ScriptIntArray;
using host::ScriptFaults;
using host::ScriptPage;
using host::ScriptShape;
using host::ScriptStructArray;
using host::ScriptString;
using host::ScriptStringArray;
using host::ScriptValue;
}  // namespace test_support
