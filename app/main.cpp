// The game executable: a window by default, or the headless runner for tests and tools.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Game.h"
#include "app/Headless.h"
#include "app/NoDisplay.h"
#include "app/Replay.h"
#include "engine/io/FileSystem.h"
#include "profile/PrintProfile.h"

// The first mode that matches wins, so the order matters: bad arguments, help, profile printing,
// headless, replay, then the ordinary window. A headless run therefore takes any replay file along
// in its options and never reaches the window's replay branch.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseArguments(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pitchdash: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    const app::AppOptions& o = parsed.options;
    if (o.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (o.printProfile) {
        std::filesystem::path dir =
            o.dataDir.empty() ? engine::FileSystem::PersistentDataPath() : std::filesystem::path(o.dataDir);
        auto [code, text] = PlayerControl::PrintProfileJson(PlayerControl::ProfileFilePath(dir));
        // Only a successful result goes to stdout, so a caller piping the profile never reads an
        // error message as data.
        std::fputs(text.c_str(), code == 0 ? stdout : stderr);
        if (!text.empty() && text.back() != '\n') std::fputc('\n', code == 0 ? stdout : stderr);
        return code;
    }
    if (o.headless) return app::RunHeadless(o);
    if (!o.replay.empty()) {
        // PrepareWindowReplay writes the attempt's level, seed and taps into the options, so it
        // gets a copy of the const ones.
        app::AppOptions replay = o;
        std::string error;
        if (!app::PrepareWindowReplay(replay, error)) {
            std::fprintf(stderr, "pitchdash: %s\n", error.c_str());
            return 1;
        }
        if (replay.screenshot.empty() && app::NoDisplay()) return app::RunWithoutDisplay(replay);
        return app::RunGame(replay);
    }
    // A screenshot run skips this check and goes to RunGame even when no display is found.
    if (o.screenshot.empty() && app::NoDisplay()) return app::RunWithoutDisplay(o);
    int code = app::RunGame(o);
    // DISPLAY named a display that cannot be reached: as with none at all.
    if (code == app::kNoDisplayExit) return app::RunWithoutDisplay(o);
    return code;
}
