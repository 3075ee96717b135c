#pragma once
#include "app/AppOptions.h"

namespace app {
// Runs the game in a window (or offscreen for a screenshot); returns the process exit code.
int RunGame(const AppOptions& options);
}  // namespace app
