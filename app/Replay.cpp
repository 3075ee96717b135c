/*
 * Stores attempts as lines of JSON holding level, seed, frame step and tap frames, and brings them
 * back to be played again. TapRecorder takes frame numbers from the harness, while
 * WindowAttemptRecorder works them out from a clock of its own during live play; both end in
 * AppendAttempt. On the way back LoadAttempt picks and checks one line, CheckContentVersion
 * compares it with the loaded content, and TapSeconds turns frames into times. PlayAttempt then
 * plays them in a harness, and PrepareWindowReplay writes them into the options.
 */
#include "app/Replay.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "match/GameManager.h"
#include "match/MatchInterface.h"
#include "ui/GameUIManager.h"

namespace app {

namespace {
using Json = nlohmann::ordered_json;
// ParseLine accepts this number alone. Raise it together with the Format that ToLine writes when a
// member changes meaning, so that old lines are refused rather than misread.
constexpr int kFormat = 1;
// A line longer than this is not one of ours (an attempt of a whole level is well under 1 KB).
constexpr std::size_t kMaxLine = 64 * 1024;
}  // namespace

std::vector<float> ReplayAttempt::TapSeconds() const {
    std::vector<float> taps;
    taps.reserve(TapFrames.size());
    // Frame 90 at a step of 1/60 s is 1.5 s.
    for (std::int64_t f : TapFrames)
        taps.push_back(static_cast<float>(f) * Step);
    return taps;
}

std::filesystem::path ReplaysPath(const std::filesystem::path& dataDir) {
    return dataDir / "replays.jsonl";
}

// dump() without an indent puts everything on one line and escapes line breaks inside strings,
// which the one-attempt-per-line file depends on.
std::string ToLine(const ReplayAttempt& a) {
    Json j;
    j["format"] = a.Format;
    j["content"] = a.ContentVersion;
    j["level"] = a.Level;
    j["seed"] = a.Seed;
    j["step"] = a.Step;
    j["taps"] = a.TapFrames;
    j["result"] = a.Result;
    return j.dump();
}

// On failure `error` says why and `a` keeps its old value, because the members are read into a
// local that is moved over at the end.
bool ParseLine(const std::string& line, ReplayAttempt& a, std::string& error) {
    if (line.size() > kMaxLine) {
        error = "the line is too long to be an attempt";
        return false;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    const Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "the line is not JSON";
        return false;
    }
    ReplayAttempt r;
    try {
        r.Format = j.at("format").get<int>();
        // Checked before the other members are read, so a line of another format is reported as
        // such and not as one lacking members.
        if (r.Format != kFormat) {
            error = "replay format " + std::to_string(r.Format) +
                    " is not known to this game (it plays format " + std::to_string(kFormat) + ")";
            return false;
        }
        r.ContentVersion = j.at("content").get<std::string>();
        r.Level = j.at("level").get<int>();
        r.Seed = j.at("seed").get<std::uint64_t>();
        r.Step = j.at("step").get<float>();
        r.TapFrames = j.at("taps").get<std::vector<std::int64_t>>();
        // The one optional member; the at() calls above throw when theirs is missing.
        if (j.contains("result")) r.Result = j.at("result").get<std::string>();
    } catch (const std::exception&) {
        error = "the attempt lacks a member or has one of the wrong type";
        return false;
    }
    if (r.Level < 1) {
        error = "the attempt's level must be 1 or more";
        return false;
    }
    // isfinite turns away NaN and infinity. A step of 1/60 passes, 0.5 does not.
    if (!(std::isfinite(r.Step) && r.Step > 0.0f && r.Step <= 0.1f)) {
        error = "the attempt's frame step must be above 0 and at most 0.1 s";
        return false;
    }
    // Starting at -1 lets a tap in frame 0 through. Frames 0, 12, 12 fail at the third, which is
    // not above the one before.
    std::int64_t last = -1;
    for (std::int64_t f : r.TapFrames) {
        // A tap lands after the level starts, one a frame at most, in order.
        if (f < 0 || f <= last || f > 10'000'000) {
            error = "the attempt's tap frames must increase and not be negative";
            return false;
        }
        last = f;
    }
    a = std::move(r);
    return true;
}

// Makes the parent folder if needed. A failure there is not looked at by itself: it shows when the
// file cannot be opened and the stream test below fails.
bool AppendAttempt(const std::filesystem::path& file, const ReplayAttempt& attempt, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << ToLine(attempt) << '\n';
    // Pushes the line out before the test, so a write that fails on the way to the file is noticed
    // too.
    out.flush();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

namespace {
// Calls `each(number, line)` for every non-empty line; stops when it returns false.
template <typename F>
bool ForEachLine(const std::filesystem::path& file, F&& each) {
    // Returns false only when the file cannot be opened; an empty file or an early stop is still
    // true.
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Binary mode keeps the carriage return of a CRLF line, so it is dropped here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // Blank lines get no number: attempt 2 may stand on the file's third line.
        ++number;
        if (!each(number, line)) break;
    }
    return true;
}
}  // namespace

// `which` counts from 1, and 0 asks for the last attempt. Only the chosen line is parsed, so a
// broken line elsewhere in the file does no harm.
bool LoadAttempt(const std::filesystem::path& file, int which, ReplayAttempt& attempt, std::string& error) {
    std::string chosen;
    int count = 0, chosenNumber = 0;
    const bool read = ForEachLine(file, [&](int number, const std::string& line) {
        count = number;
        // For 0 each line replaces the one before, which leaves the last. For 2 the second line is
        // kept and the reading stops there.
        if (which == 0 || number == which) {
            chosen = line;
            chosenNumber = number;
        }
        return which == 0 || number < which;
    });
    if (!read) {
        error = "cannot read the replay file " + file.string();
        return false;
    }
    if (chosen.empty()) {
        // When the number asked for is too high the whole file has been read, so `count` is its
        // number of lines that are not empty.
        error = count == 0 ? "the replay file " + file.string() + " holds no attempt"
                           : "the replay file holds " + std::to_string(count) + " attempt(s), not " +
                                 std::to_string(which);
        return false;
    }
    std::string why;
    if (!ParseLine(chosen, attempt, why)) {
        error = file.string() + ": attempt " + std::to_string(chosenNumber) + ": " + why;
        return false;
    }
    return true;
}

// Counts only lines that parse, and gives -1 for a file that cannot be opened. With a broken
// second line of three it gives 2, though LoadAttempt still knows the last as attempt 3.
int CountAttempts(const std::filesystem::path& file) {
    int n = 0;
    const bool read = ForEachLine(file, [&](int, const std::string& line) {
        ReplayAttempt a;
        std::string why;
        if (ParseLine(line, a, why)) ++n;
        return true;
    });
    return read ? n : -1;
}

// An empty result means the versions are equal and the attempt may be played.
std::string CheckContentVersion(const ReplayAttempt& attempt, const std::string& current) {
    if (attempt.ContentVersion == current) return {};
    auto shown = [](const std::string& v) { return v.empty() ? std::string("(none)") : v; };
    return "this replay was recorded with content version " + shown(attempt.ContentVersion) +
           " and the game has " + shown(current) + "; the levels may differ, so it cannot be replayed";
}

// Both handlers capture `this`, so the recorder must stay in place while they are subscribed.
TapRecorder::TapRecorder(Scenes::GameHarness& harness) : _harness(harness) {
    // A tap counts in the frame the match takes it: the harness counts that frame while it ticks.
    if (UI::GameUIManager* ui = harness.Scene().UIManager)
        _tapHandler = ui->Game_PointerDown.Add([this] { _frames.push_back(_harness.LevelFrames()); });
    // Each load empties the list, so the frames belong to the latest start of the level.
    if (GM::GameManager* gm = harness.Game()) _loadHandler = gm->LevelLoaded.Add([this] { _frames.clear(); });
}

// To be called after the play, since the result and the frames are read from the harness and the
// list as they stand now.
ReplayAttempt TapRecorder::Attempt(int level, std::uint64_t seed) const {
    ReplayAttempt a;
    a.Level = level;
    a.Seed = seed;
    a.Step = _harness.FixedStep();
    a.TapFrames = _frames;
    if (const auto& config = _harness.Config()) a.ContentVersion = config->ContentVersion;
    a.Result = Scenes::ToString(_harness.Outcome().Outcome);
    return a;
}

void WindowAttemptRecorder::Start() {
    // At the start of each frame, before the event system takes the frame's taps.
    _hook = engine::Runtime::Current().AddHook(engine::FramePhase::Events,
                                               engine::EventSystem::kEventsHookOrder - 20, [this] {
                                                   // Tried every frame, because the game manager and
                                                   // the match interface may not exist yet when Start
                                                   // runs.
                                                   Subscribe();
                                                   // The frame in which the attempt began does not
                                                   // count toward its clock.
                                                   if (!_open || engine::Time::frameCount() == _startFrame)
                                                       return;
                                                   // Adds the previous frame's delta, so the clock
                                                   // holds the time at which this frame begins. At a
                                                   // steady step a tap in the first frame after the
                                                   // start gets number 0 and one in the next gets 1.
                                                   _clock += _lastDelta;
                                                   _lastDelta = engine::Time::deltaTime();
                                               });
    auto won = GM::GameManager::LevelCompleted().Subscribe([this](const GM::LevelCompleteData&) {
        Finish(Scenes::ToString(Scenes::LevelOutcome::Result::Won));
    });
    won.AddTo(this);
}

// The hook captures `this` and has to go first. Finish then writes nothing if the attempt had
// already ended.
void WindowAttemptRecorder::OnDestroy() {
    if (_hook) engine::Runtime::Current().RemoveHook(_hook);
    // The window closed during play.
    Finish("abandoned");
}

void WindowAttemptRecorder::Subscribe() {
    GM::GameManager* gm = GM::GameManager::Instance();
    GM::IMatchInterface* ui = GM::IMatchInterface::Current();
    // Waits until both objects are there and then subscribes once; a second time would record each
    // tap twice.
    if (_subscribed || !gm || !ui) return;
    _subscribed = true;
    using R = Scenes::LevelOutcome::Result;
    // A level started while one is played (a restart) ends that attempt.
    gm->LevelLoaded.Add(this, [this] { Begin(); });
    // The same event ends a level in either stage, so the stage still running tells a missed shot
    // from a missed pass.
    gm->HealthEnded.Add(this, [this, gm](std::int64_t) {
        Finish(Scenes::ToString(gm->ShotOnGoalStageRunning() ? R::MissedScore : R::MissedPass));
    });
    gm->LevelTimeEnded.Add(this, [this](std::int64_t) { Finish(Scenes::ToString(R::OutOfTime)); });
    ui->Game_GoToMainMenuBtnClick.Add(this, [this] { Finish("abandoned"); });
    ui->Game_PointerDown.Add(this, [this] {
        if (!_open) return;
        // The frame of play the tap landed in, measured in steps: one a frame, in order.
        auto frame = static_cast<std::int64_t>(std::llround(_clock / static_cast<double>(step)));
        // Two taps can round to one frame: at 1/60 s, clocks of 0.520 and 0.522 s both give 31,
        // and the second is moved to 32. ParseLine refuses frames that do not increase.
        if (!_attempt.TapFrames.empty() && frame <= _attempt.TapFrames.back())
            frame = _attempt.TapFrames.back() + 1;
        _attempt.TapFrames.push_back(frame);
    });
}

void WindowAttemptRecorder::Begin() {
    // Must come before `_attempt` is reset, as it writes out what an open attempt has gathered.
    Finish("abandoned");
    GM::GameManager* gm = GM::GameManager::Instance();
    // The preselected test level is no level of the pack and cannot be replayed.
    if (!gm || gm->CurrentLevelIndex() < 0) return;
    _attempt = {};
    // The index counts from 0 and the stored level from 1.
    _attempt.Level = static_cast<int>(gm->CurrentLevelIndex()) + 1;
    _attempt.Seed = seed;
    _attempt.Step = step;
    if (const auto& config = gm->GameConfig()) _attempt.ContentVersion = config->ContentVersion;
    _open = true;
    _startFrame = engine::Time::frameCount();
    _clock = 0.0;
    _lastDelta = 0.0f;
}

// The first result wins: closing the attempt here turns later calls into no-ops, such as the one
// from OnDestroy after a win.
void WindowAttemptRecorder::Finish(const char* result) {
    if (!_open) return;
    _open = false;
    _attempt.Result = result;
    std::string error;
    if (!AppendAttempt(file, _attempt, error)) engine::Log::Error("The attempt was not recorded: " + error);
}

// Start uses none of these three fields. They are read when an attempt begins, takes a tap or
// ends, so they must be set before the first level loads.
void RecordWindowAttempts(const std::filesystem::path& dataDir, std::uint64_t seed, float step) {
    auto* recorder = engine::GameObject::Create("AttemptRecorder")->AddComponent<WindowAttemptRecorder>();
    recorder->file = ReplaysPath(dataDir);
    recorder->seed = seed;
    recorder->step = step;
}

// Seed and step go into the harness before Boot, so the level runs as it was recorded. Returns
// false with `error` set when the attempt cannot be played; a lost level still counts as played.
bool PlayAttempt(const ReplayAttempt& attempt, Scenes::LevelOutcome& outcome, std::string& error,
                 const std::filesystem::path& dataDir) {
    Scenes::HarnessOptions options;
    options.Seed = attempt.Seed;
    options.FixedStep = attempt.Step;
    options.DataDir = dataDir;
    Scenes::GameHarness harness(options);
    if (!harness.Boot()) {
        error = harness.Error();
        return false;
    }
    if (std::string why = CheckContentVersion(attempt, harness.Config()->ContentVersion); !why.empty()) {
        error = why;
        return false;
    }
    if (attempt.Level > harness.LevelCount()) {
        error = "there is no level " + std::to_string(attempt.Level) + " (the game has " +
                std::to_string(harness.LevelCount()) + ")";
        return false;
    }
    outcome = harness.PlayLevel(attempt.Level - 1, attempt.TapSeconds());
    // No events means the level did not start; `outcome` has been overwritten by then.
    if (outcome.Events.empty()) {
        error = harness.Error().empty() ? "the level cannot be played" : harness.Error();
        return false;
    }
    return true;
}

// The options change only after every check has passed, so a failure leaves them as given. The
// attempt's step goes into the tap times and is not handed on by itself.
bool PrepareWindowReplay(AppOptions& options, std::string& error) {
    ReplayAttempt attempt;
    if (!LoadAttempt(options.replay, options.replayAttempt, attempt, error)) return false;
    const Configs::LoadedContent content = Configs::LoadShippedContent();
    if (!content.Game) {
        error = "the game's content cannot be loaded";
        return false;
    }
    if (std::string why = CheckContentVersion(attempt, content.Game->ContentVersion); !why.empty()) {
        error = why;
        return false;
    }
    if (attempt.Level > static_cast<int>(content.Game->Levels.size())) {
        error = "there is no level " + std::to_string(attempt.Level);
        return false;
    }
    options.level = attempt.Level;
    options.seed = attempt.Seed;
    options.taps = attempt.TapSeconds();
    return true;
}

}  // namespace app
