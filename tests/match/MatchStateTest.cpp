// The match state, the level clock, health, the goal's completion countdown and the continues.
#include <gtest/gtest.h>

#include <vector>

#include "match/Attacker.h"
#include "match/Ball.h"
#include "match/GameManager.h"
#include "match/ScoreManager.h"
#include "match/Star.h"
#include "profile/PlayerProfile.h"
#include "tests/match/FlowFixtures.h"
#include "ui/PhysicalBackButton.h"

using flow::Game;
using flow::Kind;
using flow::Result;
using GM::GameManager;
using State = GM::GameManager::State;
using PlayerControl::PlayerProfile;

namespace {

// Level 1 of the pack: one pass, then the shot; taps that win it as it is tuned now.
const std::vector<float>& WinLevel1() {
    // The times are in seconds of the level. The first entry is the tap for the pass and the
    // second the tap for the shot, and the time-out test below uses the gap between them.
    return flow::WinningTaps(0);
}

// Keeps the time left from each report of the level clock. The handler holds a pointer to this
// object, so a log must stay where it was built. The connection is declared after the vector and
// is therefore cut before the vector is destroyed.
struct TimeLog {
    std::vector<float> left;
    engine::ScopedConnection listening;
    explicit TimeLog(GameManager& gm) {
        listening = gm.LevelTimeChanged.Add([this](float t, float) { left.push_back(t); });
    }
};

}  // namespace

TEST(MatchClock, WithoutAPressTheTimeStaysAtTheFullDuration) {
    Game g;
    ASSERT_TRUE(g.Start(0));
    g.Seconds(5.0f);
    EXPECT_FLOAT_EQ(g.gm->LevelTime(), 30.0f);
    EXPECT_FALSE(g.gm->UserActionPerformed());
}

TEST(MatchClock, TheFirstPressStartsTheClock) {
    Game g;
    ASSERT_TRUE(g.Start(0));
    g.harness.PlanTaps({1.0f});
    g.Seconds(3.0f);
    // The tap comes at 1 s of the 3 s, so the clock has run for 2 s. The tolerance of 0.05 s is
    // three frames.
    EXPECT_NEAR(g.gm->LevelTime(), 30.0f - 2.0f, 0.05f);
}

TEST(MatchClock, TimeUpDuringAFlightWaitsForTheBallThenEndsTheLevel) {
    // The level is a copy, so shortening its duration leaves the shipped pack as it is for the
    // other tests.
    auto level = flow::LevelCopy(0);
    level->LevelDuration = 0.05f;  // runs out while the pass is in the air
    const float pass = flow::FirstPassTap(0);
    Game g;
    TimeLog log(*g.gm);
    ASSERT_TRUE(g.Start(level, 0));
    g.harness.PlanTaps({pass});
    // The clock starts with the tap and holds 0.05 s. A tenth of a second later it has run out
    // while the ball is still free between the two players.
    g.Seconds(pass + 0.1f);
    ASSERT_EQ(g.gm->Ball()->CurrentState(), BallControl::Ball::State::Free);
    ASSERT_FLOAT_EQ(g.gm->LevelTime(), 0.0f);
    // The number of reports is noted here, with the clock already at 0. Growth after this point
    // can only be further reports of a clock that has nothing left to count.
    const size_t reportsAtZero = log.left.size();
    EXPECT_EQ(g.Count(Kind::LevelTimeEnded), 0) << "not while the ball flies";
    g.harness.RunUntilOutcome(5.0f);
    EXPECT_GT(log.left.size(), reportsAtZero) << "0 is reported every frame of the flight";
    EXPECT_EQ(g.harness.Outcome().Outcome, Result::OutOfTime);
    EXPECT_EQ(g.Count(Kind::PassCompleted), 1) << "the pass was caught first";
    EXPECT_EQ(g.Count(Kind::LevelTimeEnded), 1);
    EXPECT_EQ(g.gm->CurrentState(), State::GamePause);
}

// The duration is the gap between the two taps plus 0.05 s. With taps at 1.0 s and 2.4 s it would
// be 1.45 s: the clock starts at 1.0 s and reaches 0 at 2.45 s, just after the shot has left. The
// goal has to win over the time-out.
TEST(MatchClock, AGoalFromTheFlightThatRanOutOfTimeWinsTheLevel) {
    auto level = flow::LevelCopy(0);
    // The clock starts with the pass and runs out while the shot flies.
    level->LevelDuration = WinLevel1()[1] - WinLevel1()[0] + 0.05f;
    Game g;
    ASSERT_TRUE(g.Start(level, 0));
    g.harness.PlanTaps(WinLevel1());
    g.harness.RunUntilOutcome(10.0f);
    EXPECT_EQ(g.harness.Outcome().Outcome, Result::Won);
    EXPECT_EQ(g.Count(Kind::LevelTimeEnded), 0);
}

TEST(MatchHealth, TheFirstLostStageEndsTheHealthWithoutAReplay) {
    Game g;
    ASSERT_TRUE(g.Start(0));
    int ended = 0;
    engine::ScopedConnection healthEndedSub = g.gm->HealthEnded.Add([&](std::int64_t) { ++ended; });
    g.gm->StageFail();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(g.gm->CurrentState(), State::GamePause);
    // Health is 0 in a running level, as the continues below show, so a single loss takes it to -1
    // and there is no spare attempt.
    EXPECT_EQ(g.gm->HealthPoints(), -1);
    // The match is paused now. Neither report may end the health again or move on to the next
    // stage.
    g.gm->StageFail();
    g.gm->StageComplete();
    EXPECT_EQ(ended, 1) << "a stopped match ignores late reports";
    EXPECT_EQ(g.gm->GameFlowCurrentStageIdx(), 0);
}

// After a time-out the continue gives a quarter of the level's duration, 30 / 4 = 7.5 s. After a
// lost stage it adds 3 s if little time is left and nothing if there is enough. The cases place
// the limit between 7.4 s and 10 s and do not fix it more closely.
TEST(MatchContinues, TimeAddedByEachContinue) {
    struct Case {
        const char* what;
        bool afterTimeOut;
        float timeLeft;
        float expected;
    };
    const Case cases[] = {
        {"after a time-out: a quarter of 30 s", true, 0.0f, 7.5f},
        {"lost stage with 5 s left: plus 3 s", false, 5.0f, 8.0f},
        {"lost stage with 10 s left: nothing added", false, 10.0f, 10.0f},
        {"lost stage with 7.4 s left: plus 3 s", false, 7.4f, 10.4f},
    };
    for (const Case& c : cases) {
        // A runtime of its own for each case keeps scene objects from reaching the next one. It is
        // declared before the game, so it is also destroyed after it.
        engine::Runtime rt;
        Game g;
        ASSERT_TRUE(g.Start(0));
        GameManager& gm = *g.gm;
        // Setting the time to 0 is enough to end the level: the pause is asserted right after it,
        // with no frame in between. The other cases keep the match running and need StageFail
        // before they can continue.
        gm.SetLevelTime(c.timeLeft);
        if (c.afterTimeOut) {
            ASSERT_EQ(gm.CurrentState(), State::GamePause) << c.what;
            gm.AddTimeAndContinueGame(false);
        } else {
            gm.StageFail();
            gm.RefreshHealthPointsAndContinueGame(false);
        }
        EXPECT_NEAR(gm.LevelTime(), c.expected, 1e-4f) << c.what;
        EXPECT_EQ(gm.CurrentState(), State::GameRunning) << c.what;
        EXPECT_EQ(gm.GameFlowCurrentStageIdx(), 0) << c.what;
        EXPECT_EQ(gm.HealthPoints(), 0) << c.what;
    }
}

TEST(MatchContinues, APaidContinueCostsItsPriceAndAFreeOneNothing) {
    struct Case {
        bool timeOut;
        bool paid;
        std::int64_t cost;  // the settings' defaults
    };
    for (const Case c :
         {Case{false, true, 100}, Case{false, false, 0}, Case{true, true, 50}, Case{true, false, 0}}) {
        engine::Runtime rt;
        Game g;
        // The balance is set before the level starts and is well above the highest price, so a
        // paid continue cannot fail for lack of currency.
        PlayerProfile::SetLongValue("SoftCurrency", 500, true);
        ASSERT_TRUE(g.Start(0));
        GameManager& gm = *g.gm;
        int extra = 0, extraTime = 0;
        // These signals belong to the class and not to one game, and the handlers refer to
        // counters of this pass of the loop. They are disposed of at the end so that no later
        // signal reaches counters that are gone.
        auto a = GameManager::ExtraChanceUsed().Subscribe([&] { ++extra; });
        auto b = GameManager::ExtraTimeChanceUsed().Subscribe([&] { ++extraTime; });
        // Read after the start, so the attempt counted by the start is already in it and the one
        // added below comes from the continue alone.
        const std::int64_t tries = PlayerProfile::GetLongValue("ltc_0");
        if (c.timeOut) {
            gm.SetLevelTime(0.0f);
            gm.AddTimeAndContinueGame(c.paid);
        } else {
            gm.StageFail();
            gm.RefreshHealthPointsAndContinueGame(c.paid);
        }
        EXPECT_EQ(PlayerProfile::GetLongValue("SoftCurrency"), 500 - c.cost);
        EXPECT_EQ(PlayerProfile::GetLongValue("ltc_0"), tries + 1) << "a continue is a new attempt";
        // Exactly one of the two signals is raised, chosen by how the level was lost. Whether the
        // continue was paid for makes no difference.
        EXPECT_EQ(extra, c.timeOut ? 0 : 1);
        EXPECT_EQ(extraTime, c.timeOut ? 1 : 0);
        a.Dispose();
        b.Dispose();
    }
}

TEST(MatchGoal, TheLevelCompletesOnceTheDelayAfterTheGoalAndIgnoresEverythingMeanwhile) {
    Game g;
    std::vector<GM::LevelCompleteData> won;
    auto sub =
        GameManager::LevelCompleted().Subscribe([&](const GM::LevelCompleteData& d) { won.push_back(d); });
    ASSERT_TRUE(g.Start(0));
    g.harness.PlanTaps(WinLevel1());
    // Single frames are stepped so that the loop stops on the frame of the goal and the delay can
    // be measured from there. The limit of 5 s makes taps that no longer score fail at the next
    // line and not hang the test.
    while (g.Count(Kind::GoalScored) == 0 && g.harness.LevelElapsed() < 5.0f)
        g.harness.Step();
    ASSERT_EQ(g.Count(Kind::GoalScored), 1);
    GameManager& gm = *g.gm;
    EXPECT_EQ(gm.CurrentState(), State::GoalScored);
    EXPECT_FALSE(UI::PhysicalBackButton::HasCallback()) << "the back key is free after a goal";
    const int score = g.harness.Outcome().Score;
    // All four calls fall into the delay after the goal. The checks at the end show that they
    // added no goal, no loss of health and no score.
    gm.ScoreGoal();
    gm.StageComplete();
    gm.StageFail();
    gm.Game_OnPointerDown();
    // Nothing may have completed after 1.9 s and exactly one completion after 2.1 s, which puts
    // the delay at about 2 s. Three more seconds show that the countdown does not fire again.
    g.Seconds(1.9f);
    EXPECT_TRUE(won.empty());
    g.Seconds(0.2f);
    ASSERT_EQ(won.size(), 1u);
    g.Seconds(3.0f);
    EXPECT_EQ(won.size(), 1u);
    EXPECT_EQ(won[0].LevelNumber, 0);
    EXPECT_EQ(won[0].StarsAmount, gm.StarsCollectedAmount());
    EXPECT_EQ(won[0].LevelReward, flow::Shipped()->Levels[0]->SoftCurrencyReward());
    EXPECT_EQ(g.Count(Kind::GoalScored), 1);
    EXPECT_EQ(g.Count(Kind::HealthEnded), 0);
    EXPECT_EQ(g.harness.Outcome().Score, score);
    EXPECT_EQ(gm.CurrentState(), State::GamePause);
    sub.Dispose();
}

TEST(MatchGoal, ALevelLeftRestartedOrReplacedDuringTheDelayIsNotCompleted) {
    enum class Leave { Menu, Restart, NextLevel };
    for (Leave leave : {Leave::Menu, Leave::Restart, Leave::NextLevel}) {
        engine::Runtime rt;
        Game g;
        int won = 0;
        auto sub = GameManager::LevelCompleted().Subscribe([&](const GM::LevelCompleteData&) { ++won; });
        ASSERT_TRUE(g.Start(0));
        g.harness.PlanTaps(WinLevel1());
        while (g.Count(Kind::GoalScored) == 0 && g.harness.LevelElapsed() < 5.0f)
            g.harness.Step();
        ASSERT_EQ(g.Count(Kind::GoalScored), 1);
        // The level is left half a second into the delay of about 2 s, so the countdown is under
        // way and has to be called off.
        g.Seconds(0.5f);
        switch (leave) {
            case Leave::Menu:
                g.harness.GoToMainMenu();
                break;
            case Leave::Restart:
                g.gm->Restart();
                break;
            case Leave::NextLevel:
                // The next level is started over the current one, with no visit to the menu first,
                // so Start itself has to drop the pending completion.
                ASSERT_TRUE(g.Start(1));
                break;
        }
        // Four seconds are far more than the 1.5 s or so that were left of the delay.
        g.Seconds(4.0f);
        EXPECT_EQ(won, 0) << static_cast<int>(leave);
        // The menu case is left out because no level is running after it.
        if (leave != Leave::Menu) {
            EXPECT_EQ(g.gm->CurrentState(), State::GameRunning) << static_cast<int>(leave);
        }
        sub.Dispose();
    }
}

TEST(MatchGoal, ASkinLevelPaysNoCurrency) {
    auto level = flow::LevelCopy(0);
    level->SetHasSkinReward(true);
    // Currency is set as well as the skin, so the 0 expected below shows that the skin suppresses
    // the amount and not that there was none to pay.
    level->SetSoftCurrencyReward(300);
    Game g;
    std::vector<GM::LevelCompleteData> won;
    auto sub =
        GameManager::LevelCompleted().Subscribe([&](const GM::LevelCompleteData& d) { won.push_back(d); });
    ASSERT_TRUE(g.Start(level, 0));
    g.harness.PlanTaps(WinLevel1());
    g.harness.RunUntilOutcome(10.0f);
    ASSERT_EQ(won.size(), 1u);
    EXPECT_EQ(won[0].LevelReward, 0);
    sub.Dispose();
}

TEST(MatchState, TheBackKeyActsAsTheHomeButtonOnlyWhileRunning) {
    Game g;
    ASSERT_TRUE(g.Start(0));
    EXPECT_TRUE(UI::PhysicalBackButton::HasCallback());
    // The callback follows the state: it is taken away when the state leaves GameRunning and put
    // back when it returns, so the press below finds it again.
    g.gm->SetState(State::GamePause);
    EXPECT_FALSE(UI::PhysicalBackButton::HasCallback());
    g.gm->SetState(State::GameRunning);
    UI::PhysicalBackButton::Press();
    EXPECT_TRUE(g.gm->Attackers().empty()) << "the home button left the level";
}

TEST(MatchStars, StarsOfAnEarlierAttemptDoNotCarryIntoTheNextOne) {
    // Level 1: the pass collects stars on its way.
    Game g;
    ASSERT_TRUE(g.Start(0));
    GameManager& gm = *g.gm;
    g.harness.PlanTaps({flow::FirstPassTap(0)});
    while (g.Count(Kind::StarCollected) == 0 && g.harness.LevelElapsed() < 3.0f)
        g.harness.Step();
    ASSERT_GT(gm.StarsCollectedAmount(), 0);
    ASSERT_FALSE(gm.StarsCollectedDuringThisStage().empty());
    gm.StageFail();  // lost with the stars still provisional; the continue is declined
    gm.Restart();
    EXPECT_EQ(gm.StarsCollectedAmount(), 0);
    EXPECT_TRUE(gm.StarsCollectedDuringThisStage().empty());
    // The second attempt has collected nothing so far. A loss and a continue must therefore
    // discard nothing, and a star left in the list by the first attempt would raise this count.
    const int discardedBefore = g.Count(Kind::StarDiscarded);
    gm.StageFail();
    gm.RefreshHealthPointsAndContinueGame(false);
    EXPECT_EQ(g.Count(Kind::StarDiscarded), discardedBefore) << "nothing of the first attempt is given back";
    EXPECT_EQ(gm.StarsCollectedAmount(), 0);
    EXPECT_EQ(g.harness.Outcome().BonusScore, 0);
    // The pitch has to be full again, with the stars taken in the first attempt included.
    EXPECT_EQ(gm.StarsOnPitch().size(), flow::Shipped()->Levels[0]->Stars.size());
}

TEST(MatchStars, TheStarsOnThePitchKeepTheLevelsOrder) {
    Game g;
    ASSERT_TRUE(g.Start(0));
    const auto& placed = flow::Shipped()->Levels[0]->Stars;
    const auto& stars = g.gm->StarsOnPitch();
    // With fewer than two stars any order would pass. The equal sizes asserted next also keep the
    // index inside both lists.
    ASSERT_GT(placed.size(), 1u);
    ASSERT_EQ(stars.size(), placed.size());
    for (size_t i = 0; i < stars.size(); ++i)
        EXPECT_EQ(stars[i]->TransformInfo().Position, placed[i].TransformInfo.Position) << "star " << i;
}

TEST(MatchStars, StarsCollectedInALostStageComeBackAtTheirPlacesOnTheReplay) {
    Game g;
    ASSERT_TRUE(g.Start(0));
    GameManager& gm = *g.gm;
    g.harness.PlanTaps({flow::FirstPassTap(0)});
    // The loop stops at the second star. The assertion after it needs exactly two, because the
    // numbers below are worked out for two.
    while (gm.StarsCollectedAmount() < 2 && g.harness.LevelElapsed() < 3.0f)
        g.harness.Step();
    ASSERT_EQ(gm.StarsCollectedAmount(), 2);
    // The places are copied now because replaying the stage gives the stars back and empties the
    // list they are read from.
    std::vector<Configs::TransformInfo> places;
    for (const auto& s : gm.StarsCollectedDuringThisStage())
        places.push_back(s->TransformInfo());
    const int bonus = g.harness.Outcome().BonusScore;
    // Replays the stage directly, without a loss or a continue, so the change in stars and score
    // comes from the replay alone.
    gm.ActivateThisGameFlowStage();
    EXPECT_EQ(gm.StarsCollectedAmount(), 0);
    EXPECT_EQ(g.Count(Kind::StarDiscarded), 2);
    EXPECT_EQ(gm.StarsOnPitch().size(), flow::Shipped()->Levels[0]->Stars.size());
    for (const auto& place : places) {
        bool found = false;
        // A returned star is looked for by its place, not by its object or its position in the
        // list. It must also be commissioned, so a star that is listed but not in use does not
        // count.
        for (const auto& s : gm.StarsOnPitch())
            found = found || (s->TransformInfo().Position == place.Position && s->IsCommissioned());
        EXPECT_TRUE(found) << "a star is back at " << place.Position.x << ", " << place.Position.z;
    }
    // Each star given back takes its own points with it, so two stars lower the bonus by twice the
    // score for one.
    EXPECT_EQ(gm.ScoreManager()->BonusScore(), bonus - 2 * gm.ScoreManager()->ScoreForStar());
}

TEST(MatchStars, NoStarCountsOnceTheGoalIsIn) {
    Game g;
    ASSERT_TRUE(g.Start(0));
    g.harness.PlanTaps(WinLevel1());
    while (g.Count(Kind::GoalScored) == 0 && g.harness.LevelElapsed() < 5.0f)
        g.harness.Step();
    ASSERT_EQ(g.Count(Kind::GoalScored), 1);
    // The flag on the ball is what is checked here; no star is put in its way.
    EXPECT_FALSE(g.gm->Ball()->StarCollectionAllowed);
}
