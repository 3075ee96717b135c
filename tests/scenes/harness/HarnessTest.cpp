// Whole levels through the harness: a win and each kind of loss, continues, and the taps going
// through the real tap area.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "match/GameManager.h"
#include "tests/match/FlowFixtures.h"

using flow::Game;
using flow::Kind;
using flow::Result;

TEST(HarnessPlay, ALevelPlayedToAWin) {
    // Taps while the passer and then the shooter aim, so that both aimings are seen; the solver's
    // line taps as early as it can, before them.
    const std::vector<float> win = {0.5f, 1.8f};
    Game g;
    ASSERT_EQ(g.Play(0, win), Result::Won);
    const Scenes::LevelOutcome& out = g.harness.Outcome();
    EXPECT_TRUE(out.Goal);
    EXPECT_EQ(out.StagesWon, 1);
    EXPECT_GT(out.Stars, 0);
    EXPECT_GE(out.Score, 15 + 1);
    EXPECT_GT(out.TimeLeft, 25.0f);
    EXPECT_EQ(out.Reward, flow::Shipped()->Levels[0]->SoftCurrencyReward());
    // The events in order: aiming, the pass, its completion, the shot, the goal, the win.
    std::vector<Kind> order;
    for (const auto& e : out.Events)
        if (e.Type != Kind::StarCollected && e.Type != Kind::ComboFinished) order.push_back(e.Type);
    EXPECT_EQ(order, (std::vector<Kind>{Kind::LevelLoaded, Kind::PassAimingStarted, Kind::PassStarted,
                                        Kind::PassCompleted, Kind::ShootAimingStarted, Kind::ShootStarted,
                                        Kind::GoalScored, Kind::LevelCompleted}));
    EXPECT_NEAR(g.Last(Kind::PassStarted)->Time, win[0], 1e-4f) << "the tap reached the passer in its frame";
}

TEST(HarnessPlay, TheSamePlayInANewGameEndsTheSameWay) {
    Scenes::LevelOutcome first, second;
    for (Scenes::LevelOutcome* out : {&first, &second}) {
        engine::Runtime rt;
        Game g;
        g.Play(3, {1.2f, 2.6f, 3.4f});
        *out = g.harness.Outcome();
    }
    ASSERT_EQ(first.Events.size(), second.Events.size());
    for (size_t i = 0; i < first.Events.size(); ++i) {
        EXPECT_EQ(first.Events[i].Type, second.Events[i].Type) << i;
        EXPECT_EQ(first.Events[i].Frame, second.Events[i].Frame) << i;
    }
    EXPECT_EQ(first.Outcome, second.Outcome);
    EXPECT_EQ(first.Score, second.Score);
}

TEST(HarnessPlay, ALevelLostByAMissedPass) {
    const std::optional<float> tap = flow::FindTap(2, {}, Result::MissedPass);
    ASSERT_TRUE(tap) << "some moment of the first pass misses";
    Game g;
    ASSERT_EQ(g.Play(2, {*tap}), Result::MissedPass);
    EXPECT_EQ(g.Count(Kind::HealthEnded), 1);
    EXPECT_EQ(g.harness.Outcome().StagesWon, 0);
    EXPECT_EQ(g.gm->CurrentState(), GM::GameManager::State::GamePause);
}

TEST(HarnessPlay, ALevelLostByAMissedShot) {
    const float pass = flow::FirstPassTap(0);
    const std::optional<float> tap = flow::FindTap(0, {pass}, Result::MissedScore, pass + 0.1f, pass + 1.5f);
    ASSERT_TRUE(tap) << "some moment of the shot misses";
    Game g;
    ASSERT_EQ(g.Play(0, {pass, *tap}), Result::MissedScore);
    EXPECT_FALSE(g.harness.Outcome().Goal);
    EXPECT_EQ(g.harness.Outcome().StagesWon, 1);
}

TEST(HarnessPlay, ALevelLostByTheClock) {
    const float pass = flow::FirstPassTap(0);
    auto level = flow::LevelCopy(0);
    level->LevelDuration = 3.0f;
    Game g;
    ASSERT_TRUE(g.Start(level, 0));
    g.harness.PlanTaps({pass});  // the pass starts the clock; the shot never comes
    g.harness.RunUntilOutcome(10.0f);
    EXPECT_EQ(g.harness.Outcome().Outcome, Result::OutOfTime);
    EXPECT_NEAR(g.Last(Kind::LevelTimeEnded)->Time, pass + 3.0f, 0.05f);
    EXPECT_FLOAT_EQ(g.harness.Outcome().TimeLeft, 0.0f);
}

TEST(HarnessPlay, AContinueAfterAMissedPassReplaysTheStageAndTheLevelCanStillBeWon) {
    const std::optional<float> miss = flow::FindTap(2, {}, Result::MissedPass);
    ASSERT_TRUE(miss);
    Game g;
    ASSERT_EQ(g.Play(2, {*miss}), Result::MissedPass);
    g.gm->RefreshHealthPointsAndContinueGame(false);
    ASSERT_EQ(g.gm->CurrentState(), GM::GameManager::State::GameRunning);
    ASSERT_EQ(g.gm->GameFlowCurrentStageIdx(), 0);
    // Find a line that wins from here: try the moments after the continue one after another.
    bool won = false;
    for (float wait = 0.1f; wait < 3.0f && !won; wait += 0.1f) {
        engine::Runtime rt;
        Game h;
        h.Play(2, {*miss});
        h.gm->RefreshHealthPointsAndContinueGame(false);
        const float at = h.harness.LevelElapsed();
        h.harness.PlanTaps({at + wait, at + wait + 1.5f, at + wait + 3.0f});
        // PlanTaps counts from the level start, which the continue does not move.
        h.harness.RunUntilOutcome(at + 20.0f);
        won = h.harness.Outcome().Outcome == Result::Won;
    }
    EXPECT_TRUE(won) << "a continued level can be won";
}

TEST(HarnessPlay, AContinueAfterTheClockRanOutGivesAQuarterOfTheTimeAndTheShotStillWins) {
    const float pass = flow::FirstPassTap(0);
    auto level = flow::LevelCopy(0);
    level->LevelDuration = 3.0f;
    Game g;
    ASSERT_TRUE(g.Start(level, 0));
    g.harness.PlanTaps({pass});
    g.harness.RunUntilOutcome(10.0f);
    ASSERT_EQ(g.harness.Outcome().Outcome, Result::OutOfTime);
    g.gm->AddTimeAndContinueGame(false);
    EXPECT_FLOAT_EQ(g.gm->LevelTime(), 0.75f);
    EXPECT_TRUE(g.gm->ShotOnGoalStageRunning()) << "the lost stage was the shot";
    const float at = g.harness.LevelElapsed();
    g.harness.PlanTaps({at + 0.3f});
    g.harness.RunUntilOutcome(at + 5.0f);
    EXPECT_EQ(g.harness.Outcome().Outcome, Result::Won);
}
