// A check of the solver's claims that shares nothing with it but the game: a player tapping at
// random moments, a few hundred tries per level, wins every shipped level. Each stage's tap is drawn
// at random within three seconds of the stage's start, on top of the taps that won the stages before,
// and every try is a new game. A level no random player wins means the solver called it winnable
// wrongly, or the level is a lottery.
#include <gtest/gtest.h>

#include <random>

#include "content/ContentLoader.h"
#include "engine/core/Runtime.h"
#include "scenes/harness/GameHarness.h"

namespace {

using Kind = Scenes::HarnessEvent::Kind;

const std::shared_ptr<const Configs::GameConfig>& Shipped() {
    static const std::shared_ptr<const Configs::GameConfig> config = Configs::LoadShippedContent().Game;
    return config;
}

constexpr int kTriesPerLevel = 400;
constexpr float kReach = 3.0f;  // seconds after a stage starts that a tap is drawn from

struct StageTry {
    bool won = false;
    std::int64_t endFrame = 0;  // the frame the stage was won, where the next one starts
};

// Plays `level` in a new game with `taps` until the stage `stage` is won or the level lost.
StageTry PlayStage(int level, const std::vector<float>& taps, int stage, int stages) {
    engine::Runtime runtime(1);
    Scenes::HarnessOptions options;
    options.Config = Shipped();
    Scenes::GameHarness harness(options);
    StageTry r;
    if (!harness.Boot() || !harness.StartLevel(level)) return r;
    harness.PlanTaps(taps);
    const bool shot = stage + 1 == stages;
    const float limit = Shipped()->Levels[static_cast<size_t>(level)]->LevelDuration + 10.0f;
    size_t seen = 0;
    while (harness.LevelElapsed() < limit) {
        const auto& events = harness.Events();
        for (; seen < events.size(); ++seen) {
            const auto& e = events[seen];
            if (shot ? e.Type == Kind::GoalScored : (e.Type == Kind::PassCompleted && e.Stage == stage)) {
                r.won = true;
                r.endFrame = e.Frame;
                return r;
            }
            if (e.Type == Kind::HealthEnded || e.Type == Kind::LevelTimeEnded) return r;
        }
        harness.Step(1);
    }
    return r;
}

// True when a random player won the level within the tries; `used` says how many it took.
bool RandomPlayerWins(int level, std::uint64_t seed, int& used, int& furthest) {
    const auto& config = *Shipped()->Levels[static_cast<size_t>(level)];
    const int stages = static_cast<int>(config.GameFlowStagesData.size()) + 1;
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<float> delay(1.0f / 60.0f, kReach);
    std::vector<float> taps;
    std::vector<std::int64_t> starts{0};
    std::vector<int> misses(static_cast<size_t>(stages), 0);
    used = 0;
    furthest = 0;
    while (used < kTriesPerLevel) {
        const int stage = static_cast<int>(taps.size());
        furthest = std::max(furthest, stage + 1);
        std::vector<float> attempt = taps;
        attempt.push_back(static_cast<float>(starts.back()) / 60.0f + delay(random));
        ++used;
        const StageTry t = PlayStage(level, attempt, stage, stages);
        if (t.won) {
            if (stage + 1 == stages) return true;
            taps = attempt;
            starts.push_back(t.endFrame);
            continue;
        }
        // A stage that keeps failing may have been doomed by the tap before it: draw that one again.
        if (++misses[static_cast<size_t>(stage)] >= 40 && stage > 0) {
            misses[static_cast<size_t>(stage)] = 0;
            taps.pop_back();
            starts.pop_back();
        }
    }
    return false;
}

class RandomPlayers : public testing::TestWithParam<int> {};

TEST_P(RandomPlayers, WinEveryLevelOfTheBlock) {
    ASSERT_NE(Shipped(), nullptr);
    const int first = GetParam() * 10;
    const int last = std::min(first + 10, static_cast<int>(Shipped()->Levels.size()));
    for (int level = first; level < last; ++level) {
        int used = 0, furthest = 0;
        EXPECT_TRUE(RandomPlayerWins(level, 0xC0FFEEu + static_cast<std::uint64_t>(level), used, furthest))
            << "level " << level + 1 << ": no random player won it in " << kTriesPerLevel
            << " tries; the furthest got to stage " << furthest;
    }
}

INSTANTIATE_TEST_SUITE_P(Block, RandomPlayers, testing::Range(0, 10),
                         [](const testing::TestParamInfo<int>& i) {
                             return "Levels" + std::to_string(i.param * 10 + 1) + "To" +
                                    std::to_string(i.param * 10 + 10);
                         });

}  // namespace
