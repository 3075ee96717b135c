#pragma once
#include "app/AppOptions.h"

namespace app {
// Runs the game without a window; returns the process exit code.
int RunHeadless(const AppOptions& options);
}  // namespace app
