/*
 * Plays one level, or a plain run of frames, without a window and prints what came of it as text
 * or JSON. PlayHeadless settles the options first, with a replay overriding level, seed and taps,
 * then creates the runtime, points persistent data at a folder and only after that boots the
 * harness. The outcome of the play feeds both the report and the caller's copy. The exit code is 0
 * for a finished run, won or lost, 1 when a step fails and 2 for a level number past the last.
 */
#include "app/Headless.h"

#include "app/DevTools.h"
#include "app/Replay.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/RunChecks.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/FileSystem.h"
#include "profile/PlayerProfile.h"
#include "scenes/harness/GameHarness.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Seconds to three decimals, so frame times read as 0.017 rather than 0.016666668.
double Seconds(float t) {
    // Adds half a thousandth away from zero and lets the cast cut the rest: 0.016666668 gives
    // 16.67, then 17.17, then 17, so 0.017.
    return static_cast<double>(static_cast<long long>(t * 1000.0f + (t >= 0 ? 0.5f : -0.5f))) / 1000.0;
}

// The meaning of Count depends on the kind of event: passes for a finished combo, stars for the
// star events and a completed level. Kinds that fall to the default carry the four common members
// alone.
Json EventJson(const Scenes::HarnessEvent& e) {
    using K = Scenes::HarnessEvent::Kind;
    Json j;
    j["type"] = Scenes::ToString(e.Type);
    j["time"] = Seconds(e.Time);
    j["frame"] = e.Frame;
    j["stage"] = e.Stage;
    switch (e.Type) {
        case K::PassCompleted:
            // Not a time: Seconds serves here only to round to three decimals.
            j["pass_quality"] = Seconds(e.Value);
            break;
        case K::PassStarted:
        case K::ShootStarted:
            j["with_aiming"] = e.WithAiming;
            break;
        case K::StarCollected:
        case K::StarDiscarded:
            j["stars"] = e.Count;
            break;
        case K::ComboFinished:
            j["passes"] = e.Count;
            break;
        case K::LevelCompleted:
            j["stars"] = e.Count;
            break;
        default:
            break;
    }
    return j;
}

// The JSON type keeps members in the order they are set, so the order of these lines is the order
// of the printed report.
Json ReportJson(const AppOptions& o, const Scenes::LevelOutcome& out, int stages) {
    using K = Scenes::HarnessEvent::Kind;
    Json j;
    j["level"] = o.level;
    j["seed"] = o.seed.value_or(kDefaultSeed);
    Json taps = Json::array();
    for (float t : o.taps)
        taps.push_back(Seconds(t));
    j["taps"] = taps;
    j["result"] = Scenes::ToString(out.Outcome);
    j["won"] = out.Outcome == Scenes::LevelOutcome::Result::Won;
    j["goal"] = out.Goal;
    j["stages"] = stages;
    j["stages_won"] = out.StagesWon;
    j["stars"] = out.Stars;
    j["score"] = out.Score;
    j["main_score"] = out.MainScore;
    j["bonus_score"] = out.BonusScore;
    // A won level's popup adds the finish celebration's coins to the score it counts up to; the
    // record and the leaderboards keep "score".
    j["celebration_coins"] = out.CelebrationCoins;
    j["popup_score"] = out.PopupScore;
    Json combos = Json::array();
    // Repeats the combo counts as a flat list, so combos of 3 and 5 passes read as [3, 5] without
    // a search through the events.
    for (const auto& e : out.Events)
        if (e.Type == K::ComboFinished) combos.push_back(e.Count);
    j["combos"] = combos;
    j["reward"] = out.Reward;
    j["time_left"] = Seconds(out.TimeLeft);
    Json events = Json::array();
    for (const auto& e : out.Events)
        if (e.Type != K::LevelLoaded) events.push_back(EventJson(e));
    j["events"] = events;
    return j;
}

void PrintText(const AppOptions& o, const Scenes::LevelOutcome& out) {
    std::printf("level %d: %s, stars %d, score %d, time left %.2f s\n", o.level,
                Scenes::ToString(out.Outcome), out.Stars, out.Score, static_cast<double>(out.TimeLeft));
    if (out.Outcome == Scenes::LevelOutcome::Result::Won)
        std::printf("  the reward popup shows %d: the score and %d coins of the finish celebration\n",
                    out.PopupScore, out.CelebrationCoins);
    for (const auto& e : out.Events)
        std::printf("  %7.3f  stage %d  %s\n", static_cast<double>(e.Time), e.Stage,
                    Scenes::ToString(e.Type));
}

}  // namespace

// `played` may be null. It is filled only after a level was played and reported, so a run of bare
// frames and the early failures leave it as it was, while a save problem returns 1 with it filled.
int PlayHeadless(const AppOptions& given, Scenes::LevelOutcome* played) {
    // A replay brings its level, seed and taps.
    AppOptions o = given;
    ReplayAttempt replay;
    if (!o.replay.empty()) {
        std::string error;
        if (!LoadAttempt(o.replay, o.replayAttempt, replay, error)) {
            std::fprintf(stderr, "pitchdash: %s\n", error.c_str());
            return 1;
        }
        o.level = replay.Level;
        o.seed = replay.Seed;
        o.taps = replay.TapSeconds();
    }
    // Comes after the replay is loaded, because the replay may have changed the seed.
    engine::Runtime rt(o.seed.value_or(kDefaultSeed));
    engine::Application::SetHeadless(true);
    // Without --data-dir the run keeps a profile of its own, never the player's.
    std::unique_ptr<ThrowAwayDataDir> scratch;
    // Held outside the harness's lifetime: `scratch` is declared first and so destroyed after the
    // harness that uses its path.
    if (o.dataDir.empty()) scratch = std::make_unique<ThrowAwayDataDir>();
    const std::filesystem::path dataDir = scratch ? scratch->path() : std::filesystem::path(o.dataDir);
    engine::FileSystem::SetPersistentDataPath(dataDir);
    if (!StartDevelopmentTools(o)) return 1;

    // No level asked for: 60 frames of 1/60 s, one second of game time, unless the options give a
    // count.
    if (o.level <= 0) {
        int frames = o.frames > 0 ? o.frames : 60;
        rt.Run(frames, 1.0f / 60.0f);
        engine::Application::Quit();
        std::printf("pitchdash: ran %d frames headless\n", frames);
        return 0;
    }

    Scenes::HarnessOptions options;
    options.Seed = o.seed.value_or(kDefaultSeed);
    options.DataDir = dataDir;
    // The replay's tap frames became seconds through its own step, so the harness has to advance
    // by that step for each tap to fall in its recorded frame.
    if (!o.replay.empty()) options.FixedStep = replay.Step;
    Scenes::GameHarness harness(options);
    if (!harness.Boot()) {
        std::fprintf(stderr, "pitchdash: %s\n", harness.Error().c_str());
        return 1;
    }
    if (!o.replay.empty()) {
        // Possible only after Boot, which gives the harness the content to compare with.
        if (std::string why = CheckContentVersion(replay, harness.Config()->ContentVersion); !why.empty()) {
            std::fprintf(stderr, "pitchdash: %s\n", why.c_str());
            return 1;
        }
    }
    // Subscribes to the booted harness, so it must exist before PlayLevel; the taps it gathers
    // there are read by Attempt further down.
    TapRecorder recorder(harness);
    if (o.level > harness.LevelCount()) {
        std::fprintf(stderr, "pitchdash: there is no level %d (the game has %d)\n", o.level,
                     harness.LevelCount());
        return 2;
    }
    if (!CheckBuiltInSounds()) return 1;
    const int index = o.level - 1;
    const Configs::LevelConfig& level = *harness.Config()->Levels[static_cast<size_t>(index)];
    // The level's own end bounds the run: its clock starts at the first tap, which is not waited
    // for longer than the level lasts, and then runs out; the goal's completion delay follows.
    const float firstTap = o.taps.empty() ? 0.0f : *std::min_element(o.taps.begin(), o.taps.end());
    // With a first tap at 2 s, a level of 30 s and a delay of 1 s this is 2 + 30 + 1 + 10 = 43 s.
    // A first tap at 50 s counts as 30, which gives 71 s.
    float maxSeconds = std::min(firstTap, level.LevelDuration) + level.LevelDuration +
                       harness.Config()->LevelCompleteDelay + 10.0f;
    // A given frame count replaces the bound: 600 frames of 1/60 s are 10 s.
    if (o.frames > 0) maxSeconds = static_cast<float>(o.frames) * harness.FixedStep();
    const auto late = std::count_if(o.taps.begin(), o.taps.end(), [&](float t) { return t > maxSeconds; });
    if (late > 0)
        std::fprintf(stderr,
                     "pitchdash: %d tap(s) after %.1f s come after the level has ended and are not played\n",
                     static_cast<int>(late), static_cast<double>(maxSeconds));
    Scenes::LevelOutcome out = harness.PlayLevel(index, o.taps, maxSeconds);
    // An error without events means the level did not get going. An error that comes with events
    // does not stop the report.
    if (!harness.Error().empty() && out.Events.empty()) {
        std::fprintf(stderr, "pitchdash: %s\n", harness.Error().c_str());
        return 1;
    }
    const int stages = harness.Game() ? harness.Game()->PassingStageCount() + 1 : 0;
    // Every attempt played into a data folder of one's own is kept there; a replay is not an attempt.
    if (o.replay.empty() && !o.dataDir.empty()) {
        // A failed append is only told on stderr; the exit code does not change.
        std::string error;
        if (!AppendAttempt(ReplaysPath(o.dataDir), recorder.Attempt(o.level, options.Seed), error))
            std::fprintf(stderr, "pitchdash: the attempt was not recorded: %s\n", error.c_str());
    }
    AppOptions shown = o;
    // Puts the seed in use into the report, also when the options named none.
    shown.seed = options.Seed;
    if (o.report == "json")
        std::printf("%s\n", ReportJson(shown, out, stages).dump(2).c_str());
    else
        PrintText(shown, out);
    // As a closing window does: pause first, which saves the profile.
    engine::Application::Quit();
    if (played) *played = out;
    // Asked after Quit, since the save made there can be the one that fails.
    if (std::string why = PlayerControl::PlayerProfile::SaveProblem(); !why.empty()) {
        std::fprintf(stderr, "pitchdash: progress is not being saved: %s\n", why.c_str());
        return 1;
    }
    return 0;
}

int RunHeadless(const AppOptions& o) {
    return PlayHeadless(o, nullptr);
}

}  // namespace app
