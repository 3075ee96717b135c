#pragma once
// Replays: every attempt at a level is kept as one line of JSON in the data folder's replays.jsonl,
// small and appended to as the player plays. Play is decided by the seed, the level, the content
// and the frames the taps landed in, so an attempt replays exactly on the content it was made with.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "scenes/harness/GameHarness.h"

namespace app {

struct ReplayAttempt {
    int Format = 1;
    std::string ContentVersion;
    int Level = 0;  // 1-based, as the player sees it
    std::uint64_t Seed = 1;
    float Step = 1.0f / 60.0f;            // seconds of one frame of play
    std::vector<std::int64_t> TapFrames;  // frames after the level start that a tap landed in
    std::string Result;                   // how it ended ("won", "missed_pass", ...), for reading only

    std::vector<float> TapSeconds() const;
};

// The file the attempts go to in a data folder.
std::filesystem::path ReplaysPath(const std::filesystem::path& dataDir);

std::string ToLine(const ReplayAttempt& attempt);
// False, with the reason, for a line that is not an attempt.
bool ParseLine(const std::string& line, ReplayAttempt& attempt, std::string& error);

// Appends one attempt as a line; false with the reason when the file cannot be written.
bool AppendAttempt(const std::filesystem::path& file, const ReplayAttempt& attempt, std::string& error);

// Reads the attempt numbered `which` (1 is the first line; 0 the last) from a replay file.
bool LoadAttempt(const std::filesystem::path& file, int which, ReplayAttempt& attempt, std::string& error);
// How many attempts a file holds (lines that parse); -1 when it cannot be read.
int CountAttempts(const std::filesystem::path& file);

// Empty when `attempt` can be played on content of version `current`; otherwise the reason.
std::string CheckContentVersion(const ReplayAttempt& attempt, const std::string& current);

// Notes the frames of the taps the match takes while a harness plays, for the attempt's record.
class TapRecorder {
public:
    explicit TapRecorder(Scenes::GameHarness& harness);
    TapRecorder(const TapRecorder&) = delete;
    TapRecorder& operator=(const TapRecorder&) = delete;
    const std::vector<std::int64_t>& Frames() const { return _frames; }
    void Clear() { _frames.clear(); }
    // The attempt just played in the harness, with the taps noted since the level started.
    ReplayAttempt Attempt(int level, std::uint64_t seed) const;

private:
    Scenes::GameHarness& _harness;
    std::vector<std::int64_t> _frames;
    engine::ScopedConnection _tapHandler;
    engine::ScopedConnection _loadHandler;
};

// Plays an attempt headless in a new game in the current runtime; the outcome carries its events.
// False, with the reason, when the content cannot be used or differs from the attempt's.
bool PlayAttempt(const ReplayAttempt& attempt, Scenes::LevelOutcome& outcome, std::string& error,
                 const std::filesystem::path& dataDir = {});

// Records the attempts played in the window: each one, from its level start to its end (won, lost,
// out of time, or left by going home, restarting or closing), is appended to `file` as it ends. Taps
// count in frames of `step` of play after the level started, as the headless harness counts them.
class WindowAttemptRecorder : public engine::Component {
public:
    std::filesystem::path file;
    std::uint64_t seed = 1;
    float step = 1.0f / 60.0f;

    void Start() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Begin();
    void Finish(const char* result);

    int _hook = 0;
    bool _subscribed = false;
    bool _open = false;
    ReplayAttempt _attempt;
    std::int64_t _startFrame = -1;
    double _clock = 0.0;  // seconds of play before this frame
    float _lastDelta = 0.0f;
};

// Adds a WindowAttemptRecorder to the scene being built, writing to the data folder's replays.
void RecordWindowAttempts(const std::filesystem::path& dataDir, std::uint64_t seed, float step);

struct AppOptions;
// Turns `options` with a replay file into the level, seed and taps of its attempt for the window,
// after checking that the shipped content is the attempt's. False, with the reason, otherwise.
bool PrepareWindowReplay(AppOptions& options, std::string& error);

}  // namespace app
