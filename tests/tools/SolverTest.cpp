// The level solver: it finds a winning line of play when there is one and reports none otherwise.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/match/FlowFixtures.h"
#include "tools/LevelsSolve.h"

using flow::Game;
using flow::Result;

TEST(LevelSolver, FindsAWinningLineThatReplaysToAWinInANewGame) {
    Tools::SolveOptions options;
    // The horizon sets how many tap times are tried per stage: 1.5 s gives the 90 candidates
    // expected below, or 60 for each second.
    options.Horizon = 1.5f;
    const Tools::LevelSolution s = Tools::SolveLevel(flow::Shipped(), 0, options);
    ASSERT_TRUE(s.Winnable) << s.Error;
    ASSERT_EQ(s.Stages.size(), 2u);
    for (const auto& stage : s.Stages) {
        EXPECT_EQ(stage.Candidates, 90);
        EXPECT_GT(stage.Winning, 0);
        EXPECT_LE(stage.Winning, stage.Candidates);
    }
    ASSERT_EQ(s.Taps.size(), 2u);
    // The taps are replayed in a new runtime and game, so the win can't lean on state left by the
    // search. The runtime is declared first and so outlives the game.
    engine::Runtime rt;
    Game g;
    EXPECT_EQ(g.Play(0, s.Taps), Result::Won);
    EXPECT_EQ(g.harness.Outcome().Stars, s.Stars);
    EXPECT_EQ(g.harness.Outcome().Score, s.Score);
}

TEST(LevelSolver, ALevelWithoutAReachableReceiverCannotBeWon) {
    auto level = flow::LevelCopy(flow::FirstLevelWithDefender());
    // Naming a defender as the receiver leaves the stage with no attacker to complete the pass.
    level->GameFlowStagesData[0].ReceivingAttackerGUID = level->Defenders[0].FootballerInfo.GUID;
    // The config is copied before its level list is replaced, which leaves the shipped one as it
    // was for other callers.
    auto config = std::make_shared<Configs::GameConfig>(*flow::Shipped());
    config->Levels = {level};
    Tools::SolveOptions options;
    options.Horizon = 1.0f;
    // The sink has to exist before the solver runs to catch its message.
    engine::CapturingLogSink log;
    const Tools::LevelSolution s = Tools::SolveLevel(config, 0, options);
    EXPECT_FALSE(s.Winnable);
    EXPECT_TRUE(log.Contains("not an attacker of the level"));
    ASSERT_FALSE(s.Stages.empty());
    EXPECT_EQ(s.Stages[0].Winning, 0);
    // The config holds one level, so index 3 is out of range and comes back as an error text.
    EXPECT_EQ(Tools::SolveLevel(config, 3, options).Error, "no such level");
}

TEST(LevelSolver, ForkedCandidatesMatchReplaysInNewGames) {
    // A level with a defender, so that a stage can be lost to an interception as well as to a miss.
    const int level = flow::FirstLevelWithDefender();
    Tools::SolveOptions forked;
    forked.Horizon = 1.0f;
    // The two runs differ only in Replay, so a mismatch below points to forking.
    Tools::SolveOptions replayed = forked;
    replayed.Replay = true;
    const Tools::LevelSolution a = Tools::SolveLevel(flow::Shipped(), level, forked);
    const Tools::LevelSolution b = Tools::SolveLevel(flow::Shipped(), level, replayed);
    // Equal sizes are asserted because the loop indexes both lists.
    ASSERT_EQ(a.Stages.size(), b.Stages.size());
    for (size_t i = 0; i < a.Stages.size(); ++i) {
        EXPECT_EQ(a.Stages[i].Candidates, b.Stages[i].Candidates) << "stage " << i;
        EXPECT_EQ(a.Stages[i].Winning, b.Stages[i].Winning) << "stage " << i;
    }
    EXPECT_EQ(a.Winnable, b.Winnable);
    // Both runs must choose the very same taps, not merely an equally good line.
    EXPECT_EQ(a.Taps, b.Taps);
    EXPECT_EQ(a.Stars, b.Stars);
    EXPECT_EQ(a.Score, b.Score);
}
