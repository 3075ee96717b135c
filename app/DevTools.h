#pragma once
// The testers' tools of a development build (none in release): the analytics log, the debug panel.
#include "app/AppOptions.h"

namespace app {

// Starts what the options ask for; false (with the reason on stderr) when it cannot.
bool StartDevelopmentTools(const AppOptions& o);

}  // namespace app
