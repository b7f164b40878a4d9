#pragma once
// Switches that a person sets in the environment to change how the libraries run, such as the
// ones that keep every load or blend on its plain reference code while a fault is bisected.

namespace platform {

// True when the variable is set to exactly "1".
bool environment_switch(const char* name);

}  // namespace platform
