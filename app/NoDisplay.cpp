/*
 * Stands in for a windowed run on a machine without a display. RunWithoutDisplay has the solver
 * find a winning line of taps, plays it through PlayHeadless for the report and the frame of the
 * goal, then gives the same taps to RunGame under the offscreen driver for the picture. The
 * solver's runtime ends before PlayHeadless creates its own, and the environment is changed just
 * before RunGame. A step that fails returns its exit code and the later ones do not run.
 */
#include "app/NoDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Game.h"
#include "app/Headless.h"
#include "app/RunChecks.h"
#include "content/ContentBundles.h"
#include "content/ContentLoader.h"
#include "engine/backends/sdl/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "scenes/harness/GameHarness.h"
#include "tools/LevelsSolve.h"

namespace app {

namespace {
// A variable that is set but empty counts as not set.
bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Frames after the goal at which the picture is taken: the ball in the net, the crowd up.
constexpr int kFramesAfterGoal = 40;
}  // namespace

// A named video driver or a Wayland display settles it at once. Otherwise DISPLAY must be set and
// the local display must exist.
bool NoDisplay() {
    if (Set("SDL_VIDEODRIVER") || Set("WAYLAND_DISPLAY")) return false;
    return !Set("DISPLAY") || !engine::Window::LocalDisplayExists();
}

int RunWithoutDisplay(const AppOptions& o) {
    const int level = o.level > 0 ? o.level : 1;
    const char* display = std::getenv("DISPLAY");
    const std::string why = display && *display ? std::string("DISPLAY=") + display + " cannot be reached"
                                                : std::string("DISPLAY is not set");
    std::printf(
        "pitchdash: no display here (%s), so no window: playing level %d headless with a winning line "
        "of taps instead (see --help for how to get a window)\n",
        why.c_str(), level);
    // Gets the notice out before the solver starts, even when stdout is buffered.
    std::fflush(stdout);

    std::vector<float> taps;
    {
        engine::Runtime rt(o.seed.value_or(kDefaultSeed));
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        Configs::LoadedContent content = Configs::LoadShippedContent();
        if (!content.Game) {
            std::fprintf(stderr, "pitchdash: the game's content cannot be loaded\n");
            return 1;
        }
        if (level > static_cast<int>(content.Game->Levels.size())) {
            std::fprintf(stderr, "pitchdash: there is no level %d (the game has %zu)\n", level,
                         content.Game->Levels.size());
            return 2;
        }
        Tools::SolveOptions solve;
        // The same seed as PlayHeadless will use, as the taps are found for this seed's run of the
        // level.
        solve.Seed = o.seed.value_or(kDefaultSeed);
        solve.Jobs = 1;
        Tools::LevelSolution found = Tools::SolveLevel(content.Game, level - 1, solve);
        if (!found.Winnable) {
            std::fprintf(stderr, "pitchdash: no winning line was found for level %d%s%s\n", level,
                         found.Error.empty() ? "" : ": ", found.Error.c_str());
            return 1;
        }
        // Copied out because `found` ends with this block.
        taps = found.Taps;
        engine::Log::SetStderrLevel(engine::LogLevel::Info);
    }

    AppOptions headless = o;
    headless.headless = true;
    headless.level = level;
    headless.taps = taps;
    Scenes::LevelOutcome outcome;
    if (int code = PlayHeadless(headless, &outcome); code != 0) return code;

    int goalFrame = 0;
    // Keeps the last goal's frame; it stays 0 when no goal was scored.
    for (const Scenes::HarnessEvent& e : outcome.Events)
        if (e.Type == Scenes::HarnessEvent::Kind::GoalScored) goalFrame = static_cast<int>(e.Frame);
    AppOptions shot = o;
    shot.level = level;
    shot.taps = taps;
    shot.screenshot =
        (std::filesystem::temp_directory_path() / ("pitchdash-level-" + std::to_string(level) + ".png"))
            .string();
    // A goal in frame 500 puts the picture at frame 540; without a goal it is taken at frame 120.
    shot.screenshotLevelFrame = goalFrame > 0 ? goalFrame + kFramesAfterGoal : 120;
    // The offscreen driver draws without a display; one that cannot be reached is not asked.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("DISPLAY");
    return RunGame(shot);
}

}  // namespace app
