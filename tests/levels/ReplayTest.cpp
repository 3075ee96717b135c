// Replays: an attempt kept in the replay file plays back to exactly the events of the original play,
// for the winning line of every shipped level; a file from other content or a broken one is refused
// with the reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Replay.h"
#include "engine/core/Runtime.h"
#include "tests/levels/TempDir.h"
#include "tools/Soak.h"

namespace {

using Kind = Scenes::HarnessEvent::Kind;

// The ASSERT on the sizes leaves only this helper, so the loop never reads past the end of b, and
// the calling test goes on. The fields are compared with EXPECT, so one run reports all the
// differing fields of all the events.
void ExpectSameEvents(const std::vector<Scenes::HarnessEvent>& a, const std::vector<Scenes::HarnessEvent>& b,
                      const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) {
        // The trace lives for one turn of the loop, so a failure below names the index and type of
        // its own event.
        SCOPED_TRACE(what + ", event " + std::to_string(i) + " " + Scenes::ToString(a[i].Type));
        EXPECT_EQ(a[i].Type, b[i].Type);
        EXPECT_EQ(a[i].Frame, b[i].Frame);
        EXPECT_EQ(a[i].Stage, b[i].Stage);
        EXPECT_EQ(a[i].Value, b[i].Value);
        EXPECT_EQ(a[i].Count, b[i].Count);
        EXPECT_EQ(a[i].WithAiming, b[i].WithAiming);
    }
}

class ShippedLines : public testing::TestWithParam<int> {};

// Each level is played once with a recorder attached, written to the replay file, read back and
// played again from what was read. The two plays share no runtime, so equal events must come from
// the recorded data and the common runtime argument 1, not from state left behind by the first
// play.
TEST_P(ShippedLines, WinAndReplayToTheSameEvents) {
    const auto lines = Tools::ReadSolvedLines(Tools::ShippedSolvedLinesPath());
    levelstest::TempDir dir;
    const auto file = app::ReplaysPath(dir.path());
    int levels = 0;
    {
        // The probe is needed only for the level count. Its block ends both harness and runtime
        // before the loop starts a runtime of its own.
        engine::Runtime rt(1);
        Scenes::GameHarness probe;
        ASSERT_TRUE(probe.Boot()) << probe.Error();
        levels = probe.LevelCount();
    }
    // Levels count from 1 here: parameter 0 covers 1 to 25 and parameter 2 covers 51 to 75. The
    // loop's second condition cuts the last range short when fewer levels ship.
    const int first = GetParam() * 25 + 1;
    for (int level = first; level < first + 25 && level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // This must stay ahead of lines.at(level) below, which would throw for a level without a
        // line.
        ASSERT_TRUE(lines.count(level)) << "no solved line: run pitchdash-levels solve --lines";
        Scenes::LevelOutcome played;
        app::ReplayAttempt recorded;
        {
            engine::Runtime rt(1);
            Scenes::GameHarness harness;
            ASSERT_TRUE(harness.Boot());
            // The recorder is attached before PlayLevel and asked for its attempt before the block
            // ends, because it works on the harness that dies there.
            app::TapRecorder recorder(harness);
            // PlayLevel takes an index from 0, while the recorder, the solved lines and the replay
            // file number levels from 1.
            played = harness.PlayLevel(level - 1, lines.at(level));
            recorded = recorder.Attempt(level, 1);
        }
        EXPECT_EQ(played.Outcome, Scenes::LevelOutcome::Result::Won) << "the solved line no longer wins";
        // Every tap of the line must reach the recorder: a tap dropped or doubled while playing
        // would show here before any replay is tried.
        EXPECT_EQ(recorded.TapFrames.size(), lines.at(level).size());
        std::string error;
        ASSERT_TRUE(app::AppendAttempt(file, recorded, error)) << error;
        app::ReplayAttempt loaded;
        // Attempt 0 is the newest in the file. The file gains one line per level, so this reads
        // back the line just appended and not that of an earlier level.
        ASSERT_TRUE(app::LoadAttempt(file, 0, loaded, error)) << error;
        EXPECT_EQ(loaded.TapFrames, recorded.TapFrames);
        Scenes::LevelOutcome replayed;
        {
            engine::Runtime rt(1);
            ASSERT_TRUE(app::PlayAttempt(loaded, replayed, error)) << error;
        }
        ExpectSameEvents(played.Events, replayed.Events, "level " + std::to_string(level));
        EXPECT_EQ(played.Score, replayed.Score);
        EXPECT_EQ(played.Stars, replayed.Stars);
    }
    // One line per level played: with 60 levels and first at 51, the loop writes 10. Replaying
    // must add none.
    EXPECT_EQ(app::CountAttempts(file), std::min(25, levels - first + 1));
}

// Range leaves out its end, so the parameters are 0 to 3 and the suite reaches level 100. More
// levels than that need a wider range, and the 25 in the test body must change along with any
// other split.
INSTANTIATE_TEST_SUITE_P(Quarter, ShippedLines, testing::Range(0, 4));

TEST(ReplayFile, RefusesOtherContentAndBrokenLinesWithTheReason) {
    app::ReplayAttempt a;
    a.ContentVersion = "0.9";
    a.Level = 3;
    a.TapFrames = {40, 200};
    EXPECT_NE(app::CheckContentVersion(a, "1.1.0").find("recorded with content version 0.9"),
              std::string::npos);
    // An empty string means the versions agree; any refusal is a text that gives the reason.
    EXPECT_EQ(app::CheckContentVersion(a, "0.9"), "");
    {
        engine::Runtime rt(1);
        Scenes::LevelOutcome out;
        std::string error;
        // PlayAttempt makes the version check itself, so a caller that skips CheckContentVersion
        // is still refused and gets the reason in error.
        EXPECT_FALSE(app::PlayAttempt(a, out, error));
        EXPECT_NE(error.find("cannot be replayed"), std::string::npos) << error;
    }

    // One line of a replay file and a part of the message its refusal must contain.
    struct Case {
        const char* line;
        const char* reason;
    };
    // Apart from the first, each row spoils one member of an otherwise valid line, so the reason
    // can come from that member alone. Tap frames must rise strictly and not start below 0: 5,5
    // fails on the repeat and -1 on its sign. A member of the wrong type, such as a level given as
    // text, is reported like an absent one.
    const Case cases[] = {
        {"not json", "not JSON"},
        {R"({"format":2,"content":"","level":1,"seed":1,"step":0.016,"taps":[]})", "format 2"},
        {R"({"format":1,"content":"","level":0,"seed":1,"step":0.016,"taps":[]})", "level must be 1"},
        {R"({"format":1,"content":"","level":1,"seed":1,"step":0,"taps":[]})", "frame step"},
        {R"({"format":1,"content":"","level":1,"seed":1,"step":0.016,"taps":[5,5]})", "must increase"},
        {R"({"format":1,"content":"","level":1,"seed":1,"step":0.016,"taps":[-1]})", "must increase"},
        {R"({"format":1,"level":1,"seed":1,"step":0.016,"taps":[]})", "lacks a member"},
        {R"({"format":1,"content":"","level":"one","seed":1,"step":0.016,"taps":[]})", "lacks a member"},
    };
    for (const Case& c : cases) {
        app::ReplayAttempt parsed;
        std::string error;
        EXPECT_FALSE(app::ParseLine(c.line, parsed, error)) << c.line;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << ": " << error;
    }
    // A round trip, and the choice of attempt in a file of several.
    levelstest::TempDir dir;
    const auto file = dir.path() / "r.jsonl";
    std::string error;
    // Only the level changes between the three lines, so it tells which attempt was loaded. After
    // the loop a.Level is 3, while the taps and version still match every line.
    for (int level = 1; level <= 3; ++level) {
        a.Level = level;
        ASSERT_TRUE(app::AppendAttempt(file, a, error));
    }
    { std::ofstream(file, std::ios::app) << "\n"; }
    app::ReplayAttempt b;
    // Numbers above 0 count from the oldest attempt, starting at 1, and 0 means the newest. With
    // levels 1, 2, 3 in the file, 2 gives level 2 and 0 gives level 3.
    ASSERT_TRUE(app::LoadAttempt(file, 2, b, error)) << error;
    EXPECT_EQ(b.Level, 2);
    EXPECT_EQ(b.TapFrames, a.TapFrames);
    EXPECT_EQ(b.ContentVersion, "0.9");
    ASSERT_TRUE(app::LoadAttempt(file, 0, b, error));
    EXPECT_EQ(b.Level, 3);
    // One past the last attempt is an error that tells how many there are. The empty line appended
    // above is not counted as an attempt.
    EXPECT_FALSE(app::LoadAttempt(file, 4, b, error));
    EXPECT_NE(error.find("holds 3 attempt(s)"), std::string::npos) << error;
    EXPECT_FALSE(app::LoadAttempt(dir.path() / "none.jsonl", 0, b, error));
    EXPECT_EQ(app::CountAttempts(file), 3);
}

// The game itself: a headless play into a data folder leaves its attempt there, and --replay of it
// reports the same events; an attempt of other content is refused.
TEST(ReplayGame, TheExecutableRecordsAndReplaysAnAttempt) {
    levelstest::TempDir dir;
    const auto lines = Tools::ReadSolvedLines(Tools::ShippedSolvedLinesPath());
    ASSERT_TRUE(lines.count(2));
    // The taps become one comma-separated argument without spaces: 1.5 and 2.25 give
    // "1.500000,2.250000".
    std::string taps;
    for (float t : lines.at(2))
        taps += (taps.empty() ? "" : ",") + std::to_string(t);
    // Runs the game through the shell and returns what it printed. Standard error is folded into
    // the output, so a refusal can be searched for its reason. The code is the wait status from
    // pclose, not the bare exit code, so compare it only with 0.
    auto run = [&](const std::string& args, int& code) {
        const std::string command = std::string(PD_GAME_EXE) + " --headless " + args + " 2>&1";
        std::string out;
        FILE* p = popen(command.c_str(), "r");
        char buf[4096];
        size_t n;
        // Reading to the end before pclose lets the game write as much as it likes without
        // blocking on a full pipe.
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        code = pclose(p);
        return out;
    };
    int code = 0;
    const std::string original =
        run("--level 2 --taps " + taps + " --data-dir " + dir.path().string() + " --report json", code);
    ASSERT_EQ(code, 0) << original;
    const auto file = app::ReplaysPath(dir.path());
    ASSERT_EQ(app::CountAttempts(file), 1);
    const std::string replayed = run("--replay " + file.string() + " --report json", code);
    ASSERT_EQ(code, 0) << replayed;
    // The whole output must be one JSON document: a stray line, even on standard error, would make
    // parse throw and fail the test.
    const auto a = nlohmann::json::parse(original), b = nlohmann::json::parse(replayed);
    EXPECT_EQ(a["result"], "won");
    EXPECT_EQ(a["events"], b["events"]);
    EXPECT_EQ(a["score"], b["score"]);
    EXPECT_EQ(app::CountAttempts(file), 1) << "a replay is not a new attempt";

    app::ReplayAttempt old;
    std::string error;
    ASSERT_TRUE(app::LoadAttempt(file, 0, old, error));
    // Only the version differs from the attempt that has just replayed well, so nothing else can
    // cause the refusal. It goes to a second file, which leaves the first with its single attempt.
    old.ContentVersion = "0.1-old";
    const auto oldFile = dir.path() / "old.jsonl";
    ASSERT_TRUE(app::AppendAttempt(oldFile, old, error));
    const std::string refused = run("--replay " + oldFile.string(), code);
    EXPECT_NE(code, 0);
    EXPECT_NE(refused.find("recorded with content version 0.1-old"), std::string::npos) << refused;
}

}  // namespace
