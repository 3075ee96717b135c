/*
 * Turns the words of the command line into an AppOptions, or into an error text about the first
 * one that cannot be used. ParseArguments walks the words once from left to right and leaves
 * numbers, sizes and screen names to the small checks above it, which accept a text only when the
 * whole of it fits. Rules between options are checked after the walk, so the order of the options
 * does not matter to them. Nothing here prints or exits: the caller reads the error and decides.
 * The help text is written by hand, so a new option needs its lines there too.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace app {
namespace {

bool ParseInt(const std::string& s, int& out) {
    // from_chars skips no blanks, takes no plus sign and reports a number too large for the type
    // as an error. The end pointer must reach the end of the text, so "12a" stops at the "a" and
    // fails; an empty text fails too.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseU64(const std::string& s, uint64_t& out) {
    // For an unsigned type from_chars takes no minus sign, so "-1" fails instead of wrapping round
    // to a huge number.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    std::istringstream in(s);
    // The global locale may want a comma as the decimal point; the classic one always reads 1.5
    // the same way.
    in.imbue(std::locale::classic());
    in >> out;
    // Hitting the end while reading means that nothing follows the number: "1.5s" stops at the "s"
    // and fails. The stream skips blanks in front, so " 3" is accepted.
    return !in.fail() && in.eof() && std::isfinite(out);
}

bool ParseSize(const std::string& s, int& w, int& h) {
    // "720x1280" splits at index 3 into "720" and "1280". An empty half, as in "x720", fails in
    // ParseInt, and so does a second x. The outputs may already be written when the result is
    // false.
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    return ParseInt(s.substr(0, x), w) && ParseInt(s.substr(x + 1), h) && w > 0 && h > 0 && w <= 8192 &&
           h <= 8192;
}

}  // namespace

// The text is one literal joined from pieces, which is why the semicolon stands alone after the
// last #endif. The conditional pieces use the same macros as the branches in ParseArguments, so
// the help lists such an option only in builds that accept it.
std::string Usage() {
    return "Usage: pitchdash [options]\n"
           "Opens the game in a window on the desktop's display (DISPLAY or WAYLAND_DISPLAY). Over ssh, use\n"
           "ssh -X; on a machine with no display at all, the game plays level 1 headless with a winning\n"
           "line of taps instead, prints what happened and writes a screenshot of the goal.\n"
           "Keys in the window: R or Return restarts the level, N or Right goes to the next, Escape is "
           "back.\n"
           "\n"
           "  --help                 show this help\n"
           "  --seed S               seed the game's randomness (default 1: a level plays the same for the\n"
           "                         same seed, level and taps, headless, in the window or in a screenshot)\n"
           "  --data-dir DIR         keep the profile and caches in DIR (screenshots and headless runs\n"
           "                         otherwise use a throw-away profile, never the player's)\n"
           "  --headless             run without a window\n"
           "  --level N              start level N (1 is the first)\n"
           "  --taps T1,T2,...       tap at these seconds after the level starts\n"
           "  --report json          print the match's events as JSON (headless)\n"
           "  --frames N             run N frames, then stop (a screenshot: N frames into the level)\n"
           "  --screenshot FILE.png  render offscreen (no display needed) and write a PNG\n"
           "  --size WxH             window or screenshot size (default 720x1280)\n"
           "  --config-bundle FILE   hand the game a newer configuration bundle\n"
           "  --print-profile        print the stored profile as JSON\n"
           "  --replay FILE          play back a recorded attempt (replays.jsonl in the data dir)\n"
           "  --attempt N            which attempt of the replay file (1 is the first; default the last)\n"
           "  --back-to-back         development: play the levels one after another, no menus\n"
           "  --screen NAME          development: go to a screen first (menu, map, hud, continue-health,\n"
           "                         continue-time, reward, interstitial, stats, settings, daily-bonus,\n"
           "                         tutorial, leaderboard (made-up rankings), not-logged-in, weekly)\n"
#ifdef PD_DEVELOPMENT_BUILD
           "  --analytics-log FILE   write the tracked events to FILE, one JSON object a line\n"
           "  --language NAME        show the texts in this language (German, Russian, Japanese, ...)\n"
           "                         instead of the desktop's\n"
#endif
#ifdef PD_DEBUG_PANEL
           "  --debug-panel          open the testers' debug panel (F1) from the start\n"
#endif
        ;
}

// The match is exact, case included. The same names are spelled out in the help text and in the
// error for --screen, so a new screen has to be added in all three places.
bool IsKnownScreen(const std::string& name) {
    for (const char* known :
         {"menu", "map", "hud", "continue-health", "continue-time", "reward", "interstitial", "stats",
          "settings", "daily-bonus", "tutorial", "leaderboard", "not-logged-in", "weekly"})
        if (name == known) return true;
    return false;
}

ParseResult ParseArguments(const std::vector<std::string>& args) {
    ParseResult r;
    AppOptions& o = r.options;
    // Hands back a copy of the result with the message set. Options read before the error stay
    // filled in, so only an empty error tells that they are complete.
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the option's value and moves the loop past it: for "--level 3" at
        // index 0, i becomes 1 and the loop goes on at 2. False when the option is the last word.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--back-to-back") {
            o.backToBack = true;
        } else if (a == "--screen") {
            if (!value(v) || !IsKnownScreen(v))
                return fail(
                    "--screen needs one of menu, map, hud, continue-health, continue-time, reward, "
                    "interstitial, "
                    "stats, settings, daily-bonus, tutorial, leaderboard, not-logged-in, weekly");
            o.screen = v;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--print-profile") {
            o.printProfile = true;
        } else if (a == "--seed") {
            // Parsed into a local first, so that the optional is set only by a good number and a
            // seed of 0 still counts as given.
            uint64_t s = 0;
            if (!value(v) || !ParseU64(v, s)) return fail("--seed needs a whole number");
            o.seed = s;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--level") {
            // 0 is refused because the options use it for "none chosen".
            if (!value(v) || !ParseInt(v, o.level) || o.level < 1)
                return fail("--level needs a level number from 1");
        } else if (a == "--taps") {
            if (!value(v)) return fail("--taps needs a list of seconds, like 1.5,3");
            std::string item;
            std::istringstream in(v);
            // An empty item between commas, as in "1,,3", reaches ParseFloat and is refused; a
            // comma at the very end adds no item.
            while (std::getline(in, item, ',')) {
                float t = 0;
                if (!ParseFloat(item, t) || t < 0)
                    return fail("--taps: '" + item + "' is not a time in seconds");
                // Kept in the order given, not sorted, and a second --taps adds to the first list.
                o.taps.push_back(t);
            }
        } else if (a == "--report") {
            if (!value(v) || v != "json") return fail("--report takes json");
            o.report = v;
        } else if (a == "--frames") {
            if (!value(v) || !ParseInt(v, o.frames) || o.frames < 0)
                return fail("--frames needs a whole number");
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--size") {
            if (!value(v) || !ParseSize(v, o.width, o.height))
                return fail("--size takes WxH, like 1080x1920");
        } else if (a == "--config-bundle") {
            if (!value(v) || v.empty()) return fail("--config-bundle needs a file");
            o.configBundle = v;
        } else if (a == "--replay") {
            if (!value(v) || v.empty()) return fail("--replay needs a replay file");
            o.replay = v;
        } else if (a == "--attempt") {
            if (!value(v) || !ParseInt(v, o.replayAttempt) || o.replayAttempt < 1)
                return fail("--attempt needs an attempt number from 1");
#ifdef PD_DEVELOPMENT_BUILD
        } else if (a == "--language") {
            if (!value(v) || v.empty()) return fail("--language needs a language name, like German");
            o.language = v;
        } else if (a == "--analytics-log") {
            if (!value(v) || v.empty()) return fail("--analytics-log needs a file");
            o.analyticsLog = v;
#endif
#ifdef PD_DEBUG_PANEL
        } else if (a == "--debug-panel") {
            o.debugPanel = true;
#endif
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    // The optional seed is tested for presence, not value, so "--seed 0" clashes with --replay as
    // well.
    if (!o.replay.empty() && (o.level > 0 || !o.taps.empty() || o.seed))
        return fail("--replay brings its own level, seed and taps");
    if (o.replayAttempt > 0 && o.replay.empty()) return fail("--attempt goes with --replay");
    return r;
}

}  // namespace app
