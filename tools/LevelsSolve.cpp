/*
 * Decides whether levels can be won by playing them headless with a tap at each frame of a time
 * window, stage after stage. RunSolve reads the options and the content, SolveAll spreads the
 * levels over forked worker processes, and a Solver searches one level depth first, starting each
 * stage at the frame the one before was won. Workers send their results back as text through
 * pipes, and RunSolve prints the table and picks the exit code. The search relies on deterministic
 * play: the same seed and taps must give the same game, whether it is forked or replayed.
 */
#include "tools/LevelsSolve.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>

#include "content/ContentLoader.h"
#include "content/ContentSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "scenes/harness/GameHarness.h"

namespace Tools {

namespace {

using Kind = Scenes::HarnessEvent::Kind;

// How far to try alternatives when the first winning tap of a stage leads to a lost stage later: a
// few per visit of a stage, and only so many per stage in the whole search, so that a dead end deep
// in a level can still go back to an early stage, and a level that cannot be won ends in time.
constexpr int kAlternativesPerVisit = 4;
// The best winner of a visit is free and only the others are charged here. A visit tries at most
// one best and three others, so two full visits use up the six.
constexpr int kAlternativesPerStage = 6;

// PlayForked sends this through a pipe as raw bytes, so it must stay trivially copyable: no
// strings, vectors or pointers.
struct StageRun {
    bool won = false;
    std::int64_t endFrame = -1;  // frame the stage was won (the next stage begins then)
    int stars = 0;
    int score = 0;
    float timeLeft = 0.0f;
};

// Searches one level. Solve fills the members from _stages on before it calls Search, and the
// other methods depend on them.
class Solver {
public:
    Solver(const std::shared_ptr<const Configs::GameConfig>& config, int levelIndex,
           const SolveOptions& options)
        : _options(options), _index(levelIndex), _config(config) {}

    // A level that is missing, refused or not valid comes back with Error set, no stages and
    // Winnable false.
    LevelSolution Solve() {
        LevelSolution s;
        s.Index = _index;
        // The index is used unchecked: SolveLevel tests it, and RunSolve builds its list from the
        // size of Levels. The entry itself may be null.
        const auto& level = _config->Levels[static_cast<size_t>(_index)];
        s.Name = level ? (level->Title.empty() ? level->Name : level->Title) : "";
        if (!level || level->IsRefused() || !level->IsValid()) {
            s.Error = level && level->IsRefused() ? level->RefusedReason() : "the level is not valid";
            return s;
        }
        // The flow data holds the passing stages and the shot at goal comes on top: three entries
        // make four stages.
        _stages = static_cast<int>(level->GameFlowStagesData.size()) + 1;
        // Upper limit for Follow, ten seconds past the level's own duration, so a play that
        // reports no ending still stops.
        _maxSeconds = level->LevelDuration + 10.0f;
        // Taken from the options the harness gets, so that frames and seconds convert the same way
        // here as in the game.
        _dt = MakeOptions(_config, _options).FixedStep;
        // Rounded, because the float division may land just below a whole number: 3 s at 1/60 s a
        // step must give 180 frames, not 179. At least one frame is tried.
        _horizonFrames = std::max(1, static_cast<int>(std::lround(_options.Horizon / _dt)));
        s.Stages.resize(static_cast<size_t>(_stages));
        // Set once for the whole search, not for each visit, which bounds the work on a level that
        // cannot be won.
        _alternativesLeft.assign(static_cast<size_t>(_stages), kAlternativesPerStage);
        std::vector<float> taps;
        s.Winnable = Search(0, 0, taps, s);
        return s;
    }

private:
    static Scenes::HarnessOptions MakeOptions(const std::shared_ptr<const Configs::GameConfig>& config,
                                              const SolveOptions& o) {
        Scenes::HarnessOptions h;
        h.Seed = o.Seed;
        h.Config = config;
        return h;
    }

    struct Winner {
        std::int64_t frame;
        StageRun run;
    };

    // Tries every tap frame of `stage`, which began at `startFrame`, after the taps of the stages
    // before; keeps the best winners and goes on with them, best first.
    bool Search(int stage, std::int64_t startFrame, std::vector<float>& taps, LevelSolution& s) {
        // A reference into s.Stages, which Solve has sized beforehand; resizing it during the
        // search would leave this dangling.
        StageSolution& window = s.Stages[static_cast<size_t>(stage)];
        window = {};
        std::vector<Winner> winners = TryCandidates(stage, startFrame, taps, window);
        // The counts stay in s.Stages, so the report shows a share of zero for the stage that
        // stopped the search.
        if (winners.empty()) return false;
        // More stars first, then the earlier tap (more time left).
        std::stable_sort(winners.begin(), winners.end(),
                         [](const Winner& a, const Winner& b) { return a.run.stars > b.run.stars; });
        // A few alternatives spread over the winners, for the case where the best one dooms a later stage.
        std::vector<size_t> order;
        // Position 0 is the best winner after the sort and is tried first.
        order.push_back(0);
        for (int k = 1; k < kAlternativesPerVisit && winners.size() > 1; ++k) {
            // Multiplied before dividing, so the picks spread out: ten winners give positions 2, 5
            // and 7. Two winners give 0, 1 and 1, and the check below drops the repeats.
            size_t pick = winners.size() * static_cast<size_t>(k) / kAlternativesPerVisit;
            if (std::find(order.begin(), order.end(), pick) == order.end()) order.push_back(pick);
        }
        // Copied before a tap is chosen, so writing it back after every pick has failed returns
        // ChosenTap to -1.
        const StageSolution thisWindow = window;
        for (size_t pick : order) {
            if (pick != order.front()) {
                // A reference to the stage's shared budget: what this visit takes is gone for
                // later visits too. When it is used up, the visit ends as lost.
                int& left = _alternativesLeft[static_cast<size_t>(stage)];
                if (left <= 0) break;
                --left;
            }
            const Winner& w = winners[pick];
            taps.push_back(static_cast<float>(w.frame) * _dt);
            s.Stages[static_cast<size_t>(stage)] = thisWindow;
            s.Stages[static_cast<size_t>(stage)].ChosenTap = taps.back();
            // The shot went in, so the level is won. The outcome is copied here and true passes up
            // through all the callers, which end their search at once.
            if (stage + 1 == _stages) {
                s.Stars = w.run.stars;
                s.Score = w.run.score;
                s.TimeLeft = w.run.timeLeft;
                s.Taps = taps;
                return true;
            }
            // The next stage starts at the frame this one was won, not at the frame of the tap.
            if (Search(stage + 1, w.run.endFrame, taps, s)) return true;
            // Compared before the pop, so this stage's tap counts. Only a longer line replaces the
            // kept one, which leaves the furthest line for a level that is not won.
            if (taps.size() > s.Taps.size()) s.Taps = taps;
            taps.pop_back();
        }
        s.Stages[static_cast<size_t>(stage)] = thisWindow;
        return false;
    }

    // Returns the winners in frame order. The stable sort in Search depends on that to keep the
    // earlier tap first among equal stars.
    std::vector<Winner> TryCandidates(int stage, std::int64_t startFrame, const std::vector<float>& taps,
                                      StageSolution& window) {
        std::vector<Winner> winners;
        // Lost runs count as candidates too, since the share is winners divided by all moments
        // tried.
        auto note = [&](std::int64_t frame, const StageRun& run) {
            ++window.Candidates;
            if (!run.won) return;
            ++window.Winning;
            winners.push_back({frame, run});
        };
        if (!_options.Replay && TryForked(stage, startFrame, taps, note)) return winners;
        // A fork may have failed halfway, with some candidates already counted. Starting from zero
        // keeps the replay from counting them twice.
        window = {};
        winners.clear();
        // The first candidate is the frame after the stage began. TryForked uses the same range,
        // so both ways try the same moments.
        for (int i = 1; i <= _horizonFrames; ++i) {
            const std::int64_t frame = startFrame + i;
            note(frame, Play(stage, taps, frame));
        }
        return winners;
    }

    // The play is deterministic for a seed, so one game is played up to the stage and forked at each
    // candidate frame: the copy taps and plays the stage out, the original steps on without the tap.
    // A candidate then costs its own stage instead of a new game and everything before. False when
    // a fork failed; the caller then replays every candidate in a new game.
    template <typename Note>
    bool TryForked(int stage, std::int64_t startFrame, const std::vector<float>& taps, Note&& note) {
        // Declared before the harness so that it outlives it: locals are destroyed in reverse
        // order.
        engine::Runtime runtime(_options.Seed);
        Scenes::GameHarness harness(MakeOptions(_config, _options));
        // A game that does not start counts as lost at each frame. Returning true keeps the caller
        // from replaying all of them.
        if (!Begin(harness)) {
            for (int i = 1; i <= _horizonFrames; ++i)
                note(startFrame + i, StageRun{});
            return true;
        }
        harness.PlanTaps(taps);
        // Plays the earlier stages with their known taps up to the start of this one.
        while (harness.LevelFrames() < startFrame && !harness.LevelEnded())
            harness.Step(1);
        // A forked child inherits unwritten stdio output and could print it a second time, so the
        // buffers are emptied first.
        std::fflush(nullptr);
        for (int i = 1; i <= _horizonFrames; ++i) {
            const std::int64_t frame = startFrame + i;
            if (harness.LevelEnded()) {
                // Lost before this tap could be made: so is every later one.
                note(frame, StageRun{});
            } else {
                // The copy is made one frame ahead of its tap: with the stage starting at frame
                // 100, the game standing at 100 is forked for the tap at 101.
                const std::optional<StageRun> run = PlayForked(harness, stage, frame);
                if (!run) return false;
                note(frame, *run);
            }
            harness.Step(1);
        }
        return true;
    }

    // An empty result means the process or pipe failed, which is different from a run that was
    // played and lost.
    std::optional<StageRun> PlayForked(Scenes::GameHarness& harness, int stage, std::int64_t frame) {
        int fds[2];
        if (pipe(fds) != 0) return std::nullopt;
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            return std::nullopt;
        }
        // The child owns a copy of the whole game, so its tap and steps leave the parent's harness
        // as it was.
        if (pid == 0) {
            close(fds[0]);
            harness.PlanAnotherTap(static_cast<float>(frame) * _dt);
            const StageRun run = Follow(harness, stage);
            // The struct is far smaller than what a pipe takes in one piece, so one write is
            // enough.
            const bool sent = write(fds[1], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
            // _exit skips destructors, exit handlers and stdio flushing, which belong to the
            // parent.
            _exit(sent ? 0 : 1);
        }
        // While the parent held its own write end open, a child that died without writing would
        // leave the read below waiting forever.
        close(fds[1]);
        StageRun run;
        ssize_t got = 0;
        // A read may return fewer bytes than asked for. End of file or an error stops the loop
        // with got too small, which is tested below.
        while (got < static_cast<ssize_t>(sizeof run)) {
            const ssize_t n =
                read(fds[0], reinterpret_cast<char*>(&run) + got, sizeof run - static_cast<size_t>(got));
            if (n <= 0) break;
            got += n;
        }
        close(fds[0]);
        int status = 0;
        // Reaps the child. At 180 candidates a stage, unreaped processes would pile up quickly.
        waitpid(pid, &status, 0);
        if (got != static_cast<ssize_t>(sizeof run) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return std::nullopt;
        return run;
    }

    // Plays the level with `taps` and one more tap at `frame` in a new game; stops when `stage` is
    // decided. Players reused from the pools keep some of their movement state, so a replay must have
    // a runtime of its own to match a new game.
    StageRun Play(int stage, const std::vector<float>& taps, std::int64_t frame) {
        engine::Runtime runtime(_options.Seed);
        Scenes::GameHarness harness(MakeOptions(_config, _options));
        if (!Begin(harness)) return {};
        // Copied because the caller uses the same taps for the next candidate.
        std::vector<float> all = taps;
        all.push_back(static_cast<float>(frame) * _dt);
        harness.PlanTaps(std::move(all));
        return Follow(harness, stage);
    }

    // Boots the game and starts the level, after the warm-up play when there is one.
    bool Begin(Scenes::GameHarness& harness) const {
        if (!harness.Boot()) return false;
        if (!_options.WarmupTaps.empty()) harness.PlayLevel(_index, _options.WarmupTaps);
        return harness.StartLevel(_index);
    }

    // Steps until `stage` is won or the level is lost.
    StageRun Follow(Scenes::GameHarness& harness, int stage) const {
        StageRun r;
        // The last stage is won by a goal, the others by a completed pass that carries their own
        // stage number.
        const bool shot = stage + 1 == _stages;
        // A level of 30 s gives a limit of 40 s, about 2400 frames at 1/60 s.
        const auto maxFrames = static_cast<std::int64_t>(_maxSeconds / _dt);
        // Reading starts at the first event, so a forked game goes through those of earlier stages
        // again. Their passes carry other stage numbers and do not match.
        size_t seen = 0;
        for (;;) {
            const auto& events = harness.Events();
            for (; seen < events.size(); ++seen) {
                const Scenes::HarnessEvent& e = events[seen];
                const bool stageWon =
                    shot ? e.Type == Kind::GoalScored : (e.Type == Kind::PassCompleted && e.Stage == stage);
                if (stageWon) {
                    r.won = true;
                    r.endFrame = e.Frame;
                    // The outcome as it stands at this moment. For a passing stage these are the
                    // stars so far, by which Search orders the winners.
                    const Scenes::LevelOutcome& o = harness.Outcome();
                    r.stars = o.Stars;
                    r.score = o.Score;
                    r.timeLeft = o.TimeLeft;
                    return r;
                }
                // Events are read in order and a win is tested first, so whichever came first
                // decides. A level that completes without this stage's win counts as lost.
                if (e.Type == Kind::HealthEnded || e.Type == Kind::LevelTimeEnded ||
                    e.Type == Kind::LevelCompleted)
                    return r;
            }
            // Checked after reading the events, so those of the last step still count.
            if (harness.LevelFrames() >= maxFrames) return r;
            harness.Step(1);
        }
    }

    SolveOptions _options;
    int _index;
    std::shared_ptr<const Configs::GameConfig> _config;
    int _stages = 0;
    // This default and the next two are replaced in Solve before anything is played.
    float _maxSeconds = 40.0f;
    float _dt = 1.0f / 60.0f;
    int _horizonFrames = 180;
    std::vector<int> _alternativesLeft;
};

// Writes one line of fields separated by spaces, in the order Deserialize reads them. Error and
// name may contain spaces, so each follows its length in bytes. Nine digits are enough to restore
// a float exactly.
std::string Serialize(const LevelSolution& s) {
    std::ostringstream o;
    o << std::setprecision(9);
    o << s.Index << ' ' << s.Winnable << ' ' << s.Stars << ' ' << s.Score << ' ' << s.TimeLeft << ' '
      << s.Stages.size();
    for (const auto& st : s.Stages)
        o << ' ' << st.Candidates << ' ' << st.Winning << ' ' << st.ChosenTap;
    o << ' ' << s.Taps.size();
    for (float t : s.Taps)
        o << ' ' << t;
    o << ' ' << s.Error.size() << ' ' << s.Error << ' ' << s.Name.size() << ' ' << s.Name;
    return o.str();
}

// Returns false when the text ends early or does not parse, as when a worker died; s may then be
// partly filled.
bool Deserialize(const std::string& line, LevelSolution& s) {
    std::istringstream in(line);
    size_t stages = 0, taps = 0, errorSize = 0;
    if (!(in >> s.Index >> s.Winnable >> s.Stars >> s.Score >> s.TimeLeft >> stages)) return false;
    // Keeps a garbled count from causing a huge allocation.
    if (stages > 1000) return false;
    s.Stages.resize(stages);
    for (auto& st : s.Stages)
        if (!(in >> st.Candidates >> st.Winning >> st.ChosenTap)) return false;
    if (!(in >> taps) || taps > 1000) return false;
    s.Taps.resize(taps);
    for (float& t : s.Taps)
        if (!(in >> t)) return false;
    if (!(in >> errorSize)) return false;
    // Drops the one space after the length, so that exactly errorSize bytes follow: "13 no such
    // level" reads 13 and then the text with its spaces.
    in.get();
    s.Error.resize(errorSize);
    in.read(s.Error.data(), static_cast<std::streamsize>(errorSize));
    size_t nameSize = 0;
    if (!(in >> nameSize) || nameSize > 4096) return false;
    in.get();
    s.Name.resize(nameSize);
    in.read(s.Name.data(), static_cast<std::streamsize>(nameSize));
    // A read that comes up short puts the stream in a failed state, so this covers a cut-off name
    // too.
    return static_cast<bool>(in);
}

// Solves the levels in worker processes (each a copy of this one, runtime included), `jobs` at a time.
std::vector<LevelSolution> SolveAll(const std::shared_ptr<const Configs::GameConfig>& config,
                                    const std::vector<int>& levels, const SolveOptions& options, int jobs) {
    // Sized in advance so each result goes to its level's slot, whatever order the workers finish
    // in.
    std::vector<LevelSolution> results(levels.size());
    if (jobs <= 1) {
        for (size_t i = 0; i < levels.size(); ++i)
            results[i] = Solver(config, levels[i], options).Solve();
        return results;
    }
    struct Worker {
        pid_t pid;
        int fd;
        size_t slot;
    };
    std::vector<Worker> running;
    size_t next = 0;
    // Reads to the end before waiting for the process. The other way round, a worker blocked on a
    // full pipe would never exit and the wait would not return.
    auto collect = [&](Worker w) {
        std::string text;
        char buf[4096];
        ssize_t n;
        while ((n = read(w.fd, buf, sizeof buf)) > 0)
            text.append(buf, static_cast<size_t>(n));
        close(w.fd);
        int status = 0;
        waitpid(w.pid, &status, 0);
        LevelSolution s;
        if (!Deserialize(text, s)) {
            // The text may be empty, so the level index comes from the slot.
            s.Index = levels[w.slot];
            s.Error = "the worker solving this level failed";
        }
        results[w.slot] = std::move(s);
    };
    std::fflush(nullptr);
    while (next < levels.size() || !running.empty()) {
        while (next < levels.size() && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            if (pipe(fds) != 0) {
                // Stops starting workers until the running ones are collected; from then on at
                // most one runs at a time.
                jobs = 1;
                break;
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                const std::string line = Serialize(Solver(config, levels[next], options).Solve());
                size_t off = 0;
                // A pipe may take only part of a long line, so the rest is sent in further writes.
                while (off < line.size()) {
                    ssize_t w = write(fds[1], line.data() + off, line.size() - off);
                    if (w <= 0) break;
                    off += static_cast<size_t>(w);
                }
                close(fds[1]);
                _exit(0);
            }
            // Closed before the next fork, so later workers do not inherit this write end. An open
            // copy would keep collect from seeing the end of the text.
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                // Without a new process the level is solved here, so its slot is still filled.
                results[next] = Solver(config, levels[next], options).Solve();
            } else {
                running.push_back({pid, fds[0], next});
            }
            ++next;
        }
        if (running.empty()) continue;
        // Takes the oldest worker, not the first to finish. The others go on meanwhile, or wait on
        // a full pipe until their turn.
        Worker w = running.front();
        running.erase(running.begin());
        collect(w);
    }
    return results;
}

std::string Percent(float share) {
    std::ostringstream o;
    o << std::fixed << std::setprecision(1) << share * 100.0f << "%";
    return o.str();
}

// Returns the exit code for wrong usage, so callers can return the call itself.
int Usage(std::ostream& err, const std::string& problem) {
    if (!problem.empty()) err << "pitchdash-levels solve: " << problem << "\n";
    err << "usage: pitchdash-levels solve [DIR] [--horizon SECONDS] [--jobs N] [--level N] [--seed S] "
           "[--verbose] [--lines FILE]\n";
    return 2;
}

}  // namespace

// Zero for a level without stages, which also avoids dividing by zero.
float LevelSolution::MeanShare() const {
    float sum = 0.0f;
    for (const auto& s : Stages)
        sum += s.Share();
    return Stages.empty() ? 0.0f : sum / static_cast<float>(Stages.size());
}

// Starts at 1, the largest possible share. A level without stages gives 0, so it counts as the
// narrowest in its block.
float LevelSolution::MinShare() const {
    float m = 1.0f;
    for (const auto& s : Stages)
        m = std::min(m, s.Share());
    return Stages.empty() ? 0.0f : m;
}

LevelSolution SolveLevel(const std::shared_ptr<const Configs::GameConfig>& config, int levelIndex,
                         const SolveOptions& options) {
    if (!config || levelIndex < 0 || levelIndex >= static_cast<int>(config->Levels.size())) {
        LevelSolution s;
        s.Index = levelIndex;
        s.Error = "no such level";
        return s;
    }
    return Solver(config, levelIndex, options).Solve();
}

int RunSolve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SolveOptions options;
    std::optional<std::string> dir;
    bool verbose = false;
    std::string linesPath;
    // Starts at 1 because args[0] is the word "solve".
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop does not read it as an option. On null the usage
        // text is already printed and the caller just returns 2.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                Usage(err, std::string(what) + " needs a value");
                return nullptr;
            }
            return &args[++i];
        };
        // The std::sto functions throw on text without a number and on values out of range. The
        // reference a still names the option after i has moved, so the message does too.
        try {
            if (a == "--verbose" || a == "-v") {
                verbose = true;
            } else if (a == "--lines") {
                const std::string* v = value("--lines");
                if (!v) return 2;
                linesPath = *v;
            } else if (a == "--horizon") {
                const std::string* v = value("--horizon");
                if (!v) return 2;
                options.Horizon = std::stof(*v);
                // Written as a negated range so that "nan", which stof accepts, is refused as
                // well.
                if (!(options.Horizon > 0.0f && options.Horizon <= 30.0f))
                    return Usage(err, "--horizon takes 0 to 30 seconds");
            } else if (a == "--jobs") {
                const std::string* v = value("--jobs");
                if (!v) return 2;
                options.Jobs = std::stoi(*v);
                if (options.Jobs < 0 || options.Jobs > 256) return Usage(err, "--jobs takes 0 to 256");
            } else if (a == "--level") {
                const std::string* v = value("--level");
                if (!v) return 2;
                options.OnlyLevel = std::stoi(*v);
                if (options.OnlyLevel < 1) return Usage(err, "--level takes a level number from 1");
            } else if (a == "--seed") {
                const std::string* v = value("--seed");
                if (!v) return 2;
                options.Seed = std::stoull(*v);
            } else if (!a.empty() && a[0] == '-') {
                return Usage(err, "unknown option " + a);
            } else if (!dir) {
                dir = a;
            } else {
                return Usage(err, "takes at most one folder");
            }
        } catch (const std::exception&) {
            return Usage(err, "bad value for " + a);
        }
    }

    Configs::LoadedContent content;
    if (dir) {
        Configs::DirectoryContentSource source(*dir);
        content = Configs::LoadGameContent(source);
    } else {
        content = Configs::LoadShippedContent();
    }
    if (!content.Game || content.Report.HasErrors()) {
        err << "pitchdash-levels solve: the content has errors (run validate)\n";
        for (const auto& p : content.Report.Problems())
            err << "  " << p.File << (p.Pointer.empty() ? "" : " " + p.Pointer) << ": " << p.Reason << "\n";
        return 1;
    }
    const auto& config = content.Game;
    const int count = static_cast<int>(config->Levels.size());
    // The default 0 passes this test and selects all levels below.
    if (options.OnlyLevel > count)
        return Usage(err, "there is no level " + std::to_string(options.OnlyLevel));
    std::vector<int> levels;
    for (int i = 0; i < count; ++i)
        if (options.OnlyLevel == 0 || options.OnlyLevel == i + 1) levels.push_back(i);

    int jobs = options.Jobs;
    // sysconf gives -1 when the number is unknown; the maximum turns that into one job.
    if (jobs == 0) jobs = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
    const std::vector<LevelSolution> results = SolveAll(config, levels, options, jobs);

    out << "level  name                     stages  win  stars  windows (share of winning tap moments in "
        << options.Horizon << " s per stage)\n";
    bool allWinnable = true;
    for (const LevelSolution& s : results) {
        std::ostringstream windows;
        for (size_t i = 0; i < s.Stages.size(); ++i) {
            if (i) windows << "  ";
            windows << (i + 1 == s.Stages.size() ? "shot " : "") << Percent(s.Stages[i].Share());
        }
        // Cut to the 24 bytes of its column so that the table stays aligned.
        std::string name = s.Name.substr(0, 24);
        out << std::setw(5) << s.Index + 1 << "  " << std::left << std::setw(24) << name << std::right << " "
            << std::setw(6) << s.Stages.size() << "  " << (s.Winnable ? "yes" : " NO") << "  " << std::setw(3)
            << s.Stars << (s.Stars >= 3 ? "*" : " ") << "  " << windows.str();
        if (!s.Error.empty()) out << "  (" << s.Error << ")";
        out << "\n";
        if (verbose) {
            out << "       taps:";
            for (float t : s.Taps)
                out << " " << std::fixed << std::setprecision(3) << t << std::defaultfloat;
            out << (s.Winnable ? "" : " (the furthest line found)") << "\n";
        }
        allWinnable = allWinnable && s.Winnable;
    }
    // No stage may ask for a tap inside fewer than two frames: below that it is luck, not timing.
    bool wideEnough = true;
    for (const LevelSolution& s : results)
        for (size_t i = 0; i < s.Stages.size(); ++i)
            if (s.Winnable && s.Stages[i].Winning < 2) {
                out << "level " << s.Index + 1 << " stage " << i + 1 << ": a window of "
                    << s.Stages[i].Winning << " frame(s)\n";
                wideEnough = false;
            }
    // With a single level there is no trend to report.
    if (results.size() > 1) {
        // A level's windows summed up two ways over blocks of ten levels: the mean of its stages'
        // windows, averaged; and its narrowest one, averaged and at its narrowest in the block.
        auto blocks = [&](const char* what, auto measure, bool lowest) {
            out << what << " by block of ten levels:";
            std::vector<float> values;
            // The last block may be shorter: 23 levels give blocks of 10, 10 and 3, and n counts
            // the real size for the mean.
            for (size_t b = 0; b < results.size(); b += 10) {
                float sum = 0.0f, least = 1.0f;
                size_t n = 0;
                for (size_t i = b; i < std::min(results.size(), b + 10); ++i, ++n) {
                    sum += measure(results[i]);
                    least = std::min(least, measure(results[i]));
                }
                values.push_back(lowest ? least : (n ? sum / static_cast<float>(n) : 0.0f));
                out << " " << Percent(values.back());
            }
            bool narrowing = true;
            // Equal neighbours pass, and the small tolerance absorbs float rounding. The verdict
            // is only printed and does not change the exit code.
            for (size_t i = 1; i < values.size(); ++i)
                narrowing = narrowing && values[i] <= values[i - 1] + 1e-6f;
            out << (narrowing ? "  (narrowing)" : "  (NOT narrowing)") << "\n";
        };
        blocks(
            "mean window           ", [](const LevelSolution& s) { return s.MeanShare(); }, false);
        blocks(
            "narrowest window, mean", [](const LevelSolution& s) { return s.MinShare(); }, false);
        blocks(
            "narrowest window, min ", [](const LevelSolution& s) { return s.MinShare(); }, true);
    }
    if (!linesPath.empty()) {
        // The winning lines, one level a line: its number, then its taps in seconds from its start.
        std::ofstream lines(linesPath);
        for (const LevelSolution& s : results) {
            // Skipped levels leave gaps, which is why each line starts with its level number.
            if (!s.Winnable) continue;
            lines << s.Index + 1;
            for (float t : s.Taps)
                lines << ' ' << std::setprecision(9) << t;
            lines << '\n';
        }
        // A file that could not be opened leaves the stream failed, so this check after the loop
        // catches that case as well.
        if (!lines) {
            err << "pitchdash-levels solve: cannot write " << linesPath << "\n";
            return 1;
        }
    }
    out << (allWinnable ? "every level can be won\n" : "some levels cannot be won\n");
    return allWinnable && wideEnough ? 0 : 1;
}

}  // namespace Tools
