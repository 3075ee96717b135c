#pragma once
// Started for a window where there is no display (a server, a container, a remote shell): rather
// than render frames nobody sees, the game says so in one line, plays the level headless with a
// winning line of taps found by the solver, prints the report and writes a screenshot of the goal.
#include "app/AppOptions.h"

namespace app {

// No display to open a window on, and no video driver asked for.
bool NoDisplay();
int RunWithoutDisplay(const AppOptions& options);

}  // namespace app
