#pragma once
// Plays the match headless for tests and tools: boots the main scene's match part with the player
// services in the current runtime, on a fixed time step and a seed, starts levels the way the level
// map does, taps the game area through the event system at chosen moments, steps frames, and records
// what the match reports.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameConfig.h"
#include "content/LevelConfig.h"
#include "match/GameManager.h"
#include "scenes/MatchScene.h"

namespace UI {
class GameUIManager;
}

namespace Scenes {

struct HarnessOptions {
    std::uint64_t Seed = 1;
    float FixedStep = 1.0f / 60.0f;
    // The content folder (holding game.json); empty: the shipped content.
    std::filesystem::path ContentDir;
    // A configuration already loaded (then ContentDir is not read).
    std::shared_ptr<const Configs::GameConfig> Config;
    bool Male = true;
    // Where the profile lives; empty: a temporary folder removed afterwards. A given folder is kept,
    // and its profile is read at boot and saved when the application quits.
    std::filesystem::path DataDir;
    // A player starting the game for the first time: the tutorial runs and the daily bonus is due.
    // Otherwise the player has finished the tutorial and used today's bonus, and levels play plainly.
    bool NewPlayer = false;
};

// One thing the match reported, stamped with the level time it happened at.
struct HarnessEvent {
    enum class Kind {
        LevelLoaded,
        PassAimingStarted,
        PassStarted,
        PassCompleted,  // Value: pass quality; the stage was won
        ShootAimingStarted,
        ShootStarted,
        GoalScored,
        StarCollected,  // Count: stars collected now
        StarDiscarded,
        ComboFinished,  // Count: passes in the combo
        HealthEnded,    // a lost stage (Reason: missed pass or missed score)
        LevelTimeEnded,
        LevelCompleted,  // the level was won
    };
    Kind Type = Kind::LevelLoaded;
    float Time = 0.0f;  // seconds of play since the level started
    std::int64_t Frame = 0;
    int Stage = -1;  // the stage index when it happened (passing stages 0..n-1, the shot n)
    float Value = 0.0f;
    std::int64_t Count = 0;
    bool WithAiming = false;
};

const char* ToString(HarnessEvent::Kind kind);

// A player who has finished the tutorial and used today's daily bonus (call once the profile is
// loaded, before the main scene's first frame).
void MarkReturningPlayer();

struct LevelOutcome {
    enum class Result { Running = 0, Won, MissedPass, MissedScore, OutOfTime };
    Result Outcome = Result::Running;
    int Stars = 0;
    int Score = 0;
    int MainScore = 0;
    int BonusScore = 0;
    float TimeLeft = 0.0f;
    std::int64_t Reward = 0;
    int StagesWon = 0;
    bool Goal = false;
    std::vector<HarnessEvent> Events;
};

const char* ToString(LevelOutcome::Result result);

class GameHarness {
public:
    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Loads the content (unless given), builds the scene and runs its first frames. False, with the
    // reason in Error(), when the content cannot be used.
    bool Boot();
    const std::string& Error() const { return _error; }

    const std::shared_ptr<const Configs::GameConfig>& Config() const { return _config; }
    int LevelCount() const;
    const MatchScene& Scene() const { return _scene; }
    GM::GameManager* Game() const { return _scene.GameManager; }

    // Starts the level at `levelIndex` (0-based) through the interface, as a level cell does. The
    // seed is applied again first, so a level plays the same way every time it starts.
    bool StartLevel(int levelIndex);
    // Starts any level config (for tests), with the given index.
    bool StartLevel(std::shared_ptr<const Configs::LevelConfig> level, std::int64_t levelIndex);

    // Queues a press on the tap area; the event system delivers it at the start of the next frame.
    void Tap();
    // Frames of FixedStep; taps planned with PlanTaps are delivered on the way.
    void Step(int frames = 1);
    // Steps until the level is won or lost, or `maxSeconds` of play have passed. True when it ended.
    bool RunUntilOutcome(float maxSeconds);
    // Taps at these seconds after the level start, each in the frame whose start is nearest to it
    // (frame k starts at k * FixedStep). Moments already past are dropped. A continue keeps counting
    // from the level start.
    void PlanTaps(std::vector<float> taps);
    // Adds one moment to the planned taps without touching those already delivered, so that a play
    // that forks here goes on exactly as if the tap had been planned from the start.
    void PlanAnotherTap(float tap);

    // Plays a whole level with planned taps and returns what happened.
    LevelOutcome PlayLevel(int levelIndex, const std::vector<float>& taps, float maxSeconds = 0.0f);

    float LevelElapsed() const { return static_cast<float>(_levelFrames) * _options.FixedStep; }
    std::int64_t LevelFrames() const { return _levelFrames; }
    float FixedStep() const { return _options.FixedStep; }
    const LevelOutcome& Outcome() const { return _outcome; }
    bool LevelEnded() const { return _outcome.Outcome != LevelOutcome::Result::Running; }
    const std::vector<HarnessEvent>& Events() const { return _outcome.Events; }
    // Leaves the level for the menu, as the home button does.
    void GoToMainMenu();

    // The interface as a player uses it. Presses go through the event system at the element's place
    // on screen, so whatever covers it takes the press instead.
    UI::GameUIManager* Interface() const { return _scene.UIManager; }
    // Presses the named element (a button's object name, or "Parent/Child"); false when it is not on
    // screen or something else covers it.
    bool Press(std::string_view name);
    // Drags the level strip by dx canvas pixels (positive: to the right).
    bool DragLevelStrip(float dx);
    // Whether the named element is on screen (active), and the text it (or the first label inside
    // it) shows; empty when there is none.
    bool IsShown(std::string_view name) const;
    std::string TextOf(std::string_view name) const;
    // Steps whole seconds of frames (or until `until` holds).
    void StepSeconds(float seconds);
    bool StepUntil(const std::function<bool()>& until, float maxSeconds);

    struct Services;

private:
    void Subscribe();
    void Record(HarnessEvent::Kind kind, float value = 0.0f, std::int64_t count = 0, bool withAiming = false);
    void ResetOutcome();
    void DeliverPlannedTaps();

    HarnessOptions _options;
    std::string _error;
    std::shared_ptr<const Configs::GameConfig> _config;
    MatchScene _scene;
    std::unique_ptr<Services> _services;
    LevelOutcome _outcome;
    std::int64_t _levelFrames = 0;
    std::vector<float> _plannedTaps;
    size_t _nextTap = 0;
    bool _booted = false;
};

}  // namespace Scenes
