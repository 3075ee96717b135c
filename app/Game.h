#pragma once
#include "app/AppOptions.h"

namespace app {
// Runs the game in a window (or offscreen for a screenshot); returns the process exit code, or
// kNoDisplayExit when no window could be opened for lack of a display (nothing has run then).
constexpr int kNoDisplayExit = -1;
int RunGame(const AppOptions& options);
}  // namespace app
