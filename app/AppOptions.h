#pragma once
// Command line of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool help = false;
    bool headless = false;
    std::optional<uint64_t> seed;
    std::string dataDir;  // empty: the default persistent data dir
    int level = 0;        // 1-based as the player sees it; 0: none chosen
    std::vector<float> taps;
    std::string report;  // "json" or empty
    int frames = 0;      // headless: frames to run (0: until the level ends); a screenshot: frames of play
    std::string screenshot;
    int screenshotLevelFrame = 0;  // not on the command line: overrides `frames` for the screenshot
    int width = 720, height = 1280;
    std::string configBundle;
    bool printProfile = false;
    // Development: the window plays the levels one after another, without the menus.
    bool backToBack = false;
    // Development: which screen to reach before a screenshot (menu, hud, continue-health,
    // continue-time, reward, interstitial, stats, settings, leaderboard, not-logged-in, weekly);
    // empty: the game as it starts.
    std::string screen;
    std::string replay;        // a replay file to play back
    int replayAttempt = 0;     // which attempt of it (1 is the first); 0: the last
    std::string analyticsLog;  // development builds: write the tracked events here, one JSON a line
    std::string language;      // a culture name ("German"); empty: the desktop's language
    bool debugPanel = false;   // development builds: the debug panel (F1) is open from the start
};

// The screens --screen can reach.
bool IsKnownScreen(const std::string& name);

struct ParseResult {
    AppOptions options;
    std::string error;  // empty when the command line is good
};

ParseResult ParseArguments(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
