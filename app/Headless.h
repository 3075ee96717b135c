#pragma once
#include "app/AppOptions.h"

namespace Scenes {
struct LevelOutcome;
}

namespace app {
// Runs the game without a window; returns the process exit code.
int RunHeadless(const AppOptions& options);
// The same, handing back what the level's play came to.
int PlayHeadless(const AppOptions& options, Scenes::LevelOutcome* played);
}  // namespace app
