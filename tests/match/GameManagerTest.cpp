// Level loading, stage sequencing, resolution by GUID, leaving and replaying levels.
#include <gtest/gtest.h>

#include <limits>

#include "content/ContentBundles.h"
#include "content/ContentSource.h"
#include "content/LevelConfigLoader.h"
#include "engine/core/Log.h"
#include "framework/GenericPool.h"
#include "framework/GenericPooler.h"
#include "framework/Hub.h"
#include "match/Attacker.h"
#include "match/Defender.h"
#include "match/GameManager.h"
#include "match/GoalKeeper.h"
#include "profile/PlayerProfile.h"
#include "tests/match/FlowFixtures.h"
#include "ui/GameUIManager.h"

using flow::Game;
using flow::Kind;
using flow::Result;
using GM::GameManager;
using State = GM::GameManager::State;

namespace {

// Plays shipped levels through the game harness and checks how GameManager moves between stages,
// resolves players, and loads, replays and leaves levels. A test builds a Game, starts a shipped
// level or an edited copy, calls the manager or lets time pass, then reads the result from the
// manager, the harness events, the hub, the UI or the player profile. Copies are edited before the
// Start that is to use them. Draw counts and profile values may already be above zero when a test
// begins, so they are compared with a value taken beforehand.
struct StagePosition {
    int index;
    bool shot;
};

// With n passing stages the shot is reported as index n with the flag set, so {1, true} is the
// shot of a one-stage level.
StagePosition Position(const GameManager& gm) {
    return {gm.GameFlowCurrentStageIdx(), gm.ShotOnGoalStageRunning()};
}

}  // namespace

TEST(GameManagerStages, OneStageLevelSequencesFromMinusOneToTheShotAndClampsBothWays) {
    Game g;
    ASSERT_TRUE(g.Start(0));
    GameManager& gm = *g.gm;
    ASSERT_EQ(gm.PassingStageCount(), 1);
    struct Step {
        const char* what;
        void (GameManager::*op)();
        StagePosition expected;
    };
    // The rows form one sequence on the same manager: each starts from the stage the row before it
    // left, so reordering them changes the expected values. A null op just checks the state after
    // Start.
    const Step steps[] = {
        {"after loading", nullptr, {0, false}},
        {"next: the shot", &GameManager::ActivateNextGameFlowStage, {1, true}},
        {"next again: still the shot", &GameManager::ActivateNextGameFlowStage, {1, true}},
        {"previous from the shot", &GameManager::ActivatePrevGameFlowStage, {0, false}},
        {"previous at stage 0: stage 0", &GameManager::ActivatePrevGameFlowStage, {0, false}},
        {"this stage", &GameManager::ActivateThisGameFlowStage, {0, false}},
    };
    for (const Step& s : steps) {
        if (s.op) (gm.*s.op)();
        const StagePosition p = Position(gm);
        EXPECT_EQ(p.index, s.expected.index) << s.what;
        EXPECT_EQ(p.shot, s.expected.shot) << s.what;
    }
}

TEST(GameManagerStages, SteppingBackFromTheShotThenWinningThePassDoesNotWinTheLevel) {
    Game g;
    ASSERT_TRUE(g.Start(0));
    GameManager& gm = *g.gm;
    gm.ActivateNextGameFlowStage();
    ASSERT_TRUE(gm.ShotOnGoalStageRunning());
    gm.ActivatePrevGameFlowStage();
    // The shot has already been active once, but the pass is running again. The result has to
    // depend on the stage running now, not on the shot having been reached before.
    gm.StageComplete();
    EXPECT_EQ(gm.CurrentState(), State::GameRunning) << "a won pass leads to the shot, not to the goal";
    EXPECT_FALSE(gm.StageCompletePending());
    EXPECT_TRUE(gm.ShotOnGoalStageRunning());
}

TEST(GameManagerStages, StageActivationHandsTheBallToThePasserAndThenTheShooter) {
    Game g;
    ASSERT_TRUE(g.Start(0));
    GameManager& gm = *g.gm;
    // Read again after StageComplete, so a finished stage must stay in place while the level is
    // loaded.
    const auto* stage = gm.CurrentStage();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(gm.FootballerWithBall(), stage->PassingAttacker.get());
    EXPECT_EQ(gm.CurrentAttacker(), stage->PassingAttacker.get());
    EXPECT_EQ(gm.NextFootballer(), stage->ReceivingAttacker.get());
    EXPECT_EQ(gm.PreviousAttacker(), nullptr);
    gm.StageComplete();
    EXPECT_EQ(gm.FootballerWithBall(), gm.ShotOnGoalStage()->ShootingAttacker.get());
    EXPECT_EQ(gm.NextFootballer(), static_cast<Footballers::Footballer*>(gm.GoalKeeper()));
    EXPECT_EQ(gm.PreviousAttacker(), stage->PassingAttacker.get());
    EXPECT_TRUE(gm.FirstStageCompleted());
}

TEST(GameManagerResolution, GuidsOfTheWrongKindOrOfNobodyResolveToNothingAndDoNotCrash) {
    const int level = flow::FirstLevelWithDefender();
    ASSERT_GE(level, 0);
    auto copy = flow::LevelCopy(level);
    // This GUID names a real player of the wrong kind for a receiver, while the keeper below gets
    // one that names nobody, so both ways of failing to resolve are covered.
    const std::string defender = copy->Defenders[0].FootballerInfo.GUID;
    copy->GameFlowStagesData[0].ReceivingAttackerGUID = defender;
    copy->ShotOnGoalStageData->GoalKeeperGUID = "nobody";
    ASSERT_FALSE(copy->Stars.empty());
    copy->Stars[0].StarInfo.LinkedToGUID = defender;
    engine::CapturingLogSink log;
    Game g;
    ASSERT_TRUE(g.Start(copy, level));
    GameManager& gm = *g.gm;
    EXPECT_EQ(gm.GameFlowStages()[0].ReceivingAttacker.get(), nullptr) << "a defender is no receiver";
    EXPECT_NE(gm.GameFlowStages()[0].PassingAttacker.get(), nullptr);
    EXPECT_EQ(gm.ShotOnGoalStage()->GoalKeeper.get(), nullptr);
    EXPECT_NE(gm.GetFootballerByGUID(defender), nullptr) << "the GUID itself names the defender";
    EXPECT_EQ(gm.GetFootballerByGUID("unknown"), nullptr);
    EXPECT_EQ(gm.GetFootballerByGUID(""), nullptr);
    // Playing on: taps, stage changes and a lost stage all keep going without the missing players.
    gm.Game_OnPointerDown();
    g.Seconds(2.0f);
    // From the first stage this reaches the shot with one call to spare, which the clamp at the
    // shot absorbs. The press that follows then falls in a shot without a keeper.
    for (int i = 0; i < gm.PassingStageCount() + 1; ++i)
        gm.ActivateNextGameFlowStage();
    gm.Game_OnPointerDown();
    g.Seconds(3.0f);
    gm.Restart();
    EXPECT_EQ(gm.CurrentState(), State::GameRunning);
}

TEST(GameManagerResolution, ResolutionTakesAttackersFirstThenDefendersThenTheKeeper) {
    const int level = flow::FirstLevelWithDefender();
    auto copy = flow::LevelCopy(level);
    // Everyone named alike: the first attacker wins.
    const std::string shared = "same";
    copy->Defenders[0].FootballerInfo.GUID = shared;
    copy->GoalKeeper->FootballerInfo.GUID = shared;
    Game g;
    ASSERT_TRUE(g.Start(copy, level));
    // No attacker has been given the shared GUID yet, so this compares defender with keeper; the
    // second Start adds an attacker and compares the three kinds.
    EXPECT_EQ(g.gm->GetFootballerByGUID(shared), g.gm->Defenders()[0].get());
    copy->Attackers[1].FootballerInfo.GUID = shared;
    ASSERT_TRUE(g.Start(copy, level));
    EXPECT_EQ(g.gm->GetFootballerByGUID(shared), g.gm->Attackers()[1].get());
}

TEST(GameManagerPitch, RestartKeepsThePitchLookWhileTheNextLevelAndTheMenuDrawANewOne) {
    Game g;
    // The counter is static, so the test counts from its value here.
    const int before = GameManager::FieldLooksDrawn();
    ASSERT_TRUE(g.Start(0));
    EXPECT_EQ(GameManager::FieldLooksDrawn(), before + 1);
    g.gm->Restart();
    EXPECT_EQ(GameManager::FieldLooksDrawn(), before + 1) << "a replay keeps the look";
    GameManager::LoadNextLevel();
    EXPECT_EQ(g.gm->CurrentLevelIndex(), 1);
    EXPECT_EQ(GameManager::FieldLooksDrawn(), before + 2);
    g.harness.GoToMainMenu();
    EXPECT_FALSE(GameManager::HasFieldData());
    // Going to the menu dropped the stored look, so even level 0, which this game has already
    // played, draws a new one: the third after levels 0 and 1.
    ASSERT_TRUE(g.Start(0));
    EXPECT_EQ(GameManager::FieldLooksDrawn(), before + 3);
}

TEST(GameManagerLevels, AfterTheLastLevelTheNextGoesToTheMenuWithoutAScrollTarget) {
    Game g;
    const int last = g.harness.LevelCount() - 1;
    ASSERT_TRUE(g.Start(last));
    // A target planted beforehand, so that the minimum value read below shows it was cleared and
    // not merely left unset.
    UI::GameUIManager::Instance()->SetScrollToLevel(3);
    GameManager::LoadNextLevel();
    EXPECT_EQ(UI::GameUIManager::Instance()->CurrentState(), UI::GameUIManager::State::MainMenu);
    EXPECT_EQ(UI::GameUIManager::Instance()->ScrollToLevel(), std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(g.gm->Attackers().empty());
    EXPECT_EQ(g.gm->Ball(), nullptr);
}

TEST(GameManagerLevels, NextLevelScrollsTheMapToItAndStartsIt) {
    Game g;
    ASSERT_TRUE(g.Start(2));
    GameManager::LoadNextLevel();
    EXPECT_EQ(g.gm->CurrentLevelIndex(), 3);
    EXPECT_EQ(UI::GameUIManager::Instance()->ScrollToLevel(), 3);
    EXPECT_EQ(g.gm->CurrentState(), State::GameRunning);
    // Compares pointers: the manager plays the shipped config object itself, not a copy.
    EXPECT_EQ(g.gm->CurrentLevelConfig(), flow::Shipped()->Levels[3]);
}

TEST(GameManagerLevels, ThePreselectedTestLevelRecordsNoAttemptAndHasNoNextLevel) {
    Game g;
    g.gm->UsePreselectedLevelConfig = true;
    // The config played is that of level 0, so this is the key where a recorded attempt would
    // show.
    const std::int64_t tries = PlayerControl::PlayerProfile::GetLongValue("ltc_0");
    ASSERT_TRUE(g.Start(flow::Shipped()->Levels[0], GameManager::kPreselectedLevelIndex));
    EXPECT_EQ(g.gm->CurrentLevelIndex(), -999);
    EXPECT_EQ(PlayerControl::PlayerProfile::GetLongValue("ltc_0"), tries);
    g.gm->StageFail();  // the level's outcome goes to the profile under no level's keys
    g.gm->RefreshHealthPointsAndContinueGame(false);
    GameManager::LoadNextLevel();
    EXPECT_EQ(UI::GameUIManager::Instance()->CurrentState(), UI::GameUIManager::State::MainMenu);
    EXPECT_TRUE(g.gm->Attackers().empty()) << "-998 is no level of the list";
}

TEST(GameManagerLevels, ChoosingALevelCountsItButRestartingItDoesNot) {
    Game g;
    auto* profile = PlayerControl::PlayerProfile::Instance();
    ASSERT_NE(profile, nullptr);
    int clicked = 0;
    auto sub = Data::Hub::LevelButtonClicked().Subscribe([&] { ++clicked; });
    const int count = profile->LevelCount();
    const std::int64_t tries = PlayerControl::PlayerProfile::GetLongValue("ltc_2");
    ASSERT_TRUE(g.Start(2));
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(profile->LevelCount(), count + 1);
    EXPECT_EQ(profile->LevelCurrent(), 2);
    EXPECT_EQ(PlayerControl::PlayerProfile::GetLongValue("ltc_2"), tries + 1);
    g.gm->Restart();
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(profile->LevelCount(), count + 1);
    EXPECT_EQ(PlayerControl::PlayerProfile::GetLongValue("ltc_2"), tries + 2) << "every attempt is recorded";
    // g is declared before clicked and so destroyed after it. The handler holds a reference to
    // clicked, so the subscription has to end before the locals go.
    sub.Dispose();
}

TEST(GameManagerInput, APressOutsideARunningMatchDoesNothingAndKeepsTheClockStill) {
    Game g;
    ASSERT_TRUE(g.Start(0));
    GameManager& gm = *g.gm;
    // One match goes through the three states in turn, so a press that started the clock in one
    // state would also show in the checks of the next.
    for (State s : {State::GamePause, State::GoalScored, State::Undefined}) {
        gm.SetState(s);
        gm.Game_OnPointerDown();
        g.Seconds(0.5f);
        EXPECT_FALSE(gm.UserActionPerformed());
        EXPECT_FLOAT_EQ(gm.LevelTime(), gm.CurrentLevelConfig()->LevelDuration);
        EXPECT_EQ(g.Count(Kind::PassStarted), 0);
    }
}

TEST(GameManagerUnload, LeavingALevelGivesEveryObjectBackToItsPool) {
    const std::vector<float>& win = flow::WinningTaps(0);
    Game g;
    // A played level: passes, collected stars still shrinking, a goal, stopped before its end.
    ASSERT_EQ(g.Play(0, win, win.back() + 1.5f), Result::Running);
    // Play also returns Running when the level does not start, so a collected star is the proof
    // that it was played and is being left with objects in use.
    ASSERT_GT(g.Count(Kind::StarCollected), 0);
    g.harness.GoToMainMenu();
    g.Seconds(2.1f);  // the last score labels finish their rise on their own
    for (Pooling::GenericPool* pool : g.harness.Scene().Pooler->Pools())
        EXPECT_FALSE(pool->HasInUseElements()) << pool->PoolTemplate()->name();
    EXPECT_EQ(g.gm->CurrentState(), State::GamePause);
    EXPECT_FALSE(g.gm->UserActionPerformed());
}

TEST(GameManagerUnload, ChoosingALevelWhileOneIsLoadedReplacesIt) {
    Game g;
    ASSERT_TRUE(g.Start(4));
    ASSERT_TRUE(g.Start(0));
    EXPECT_EQ(g.gm->Attackers().size(), flow::Shipped()->Levels[0]->Attackers.size());
    // Stays 0 if no pool has this template, which fails the comparison below because level 0 has
    // attackers. A count above level 0's would mean that players of level 4 were not given back.
    size_t inUseAttackers = 0;
    for (Pooling::GenericPool* pool : g.harness.Scene().Pooler->Pools())
        if (pool->PoolTemplate() == g.gm->Templates().AttackerMale)
            inUseAttackers = pool->InUseElements.size();
    EXPECT_EQ(inUseAttackers, flow::Shipped()->Levels[0]->Attackers.size());
}

TEST(GameManagerConfig, ADeliveredConfigurationWaitsForTheMenuAndIsAnnounced) {
    auto dir = Configs::FindShippedContentDirectory();
    ASSERT_TRUE(dir);
    Configs::DirectoryContentSource source(*dir);
    Configs::ContentReport report;
    // Packed from the shipped content directory, so the levels are alike, and it is the version
    // string and the object's identity that tell the delivered config from the running one.
    auto bytes = AssetBundles::PackContent(source, {"delivered-2"}, report);
    ASSERT_TRUE(bytes) << bytes.Error;
    auto bundle = AssetBundles::LoadGameConfigBundleFromMemory(bytes.Value, "delivered");
    ASSERT_TRUE(bundle) << bundle.Error;

    Game g;
    std::vector<std::shared_ptr<const Configs::GameConfig>> announced;
    // Subscribed before the level starts, so that an announcement made too early would be caught.
    auto sub = Data::Hub::GameConfigLoaded().Subscribe(
        [&](const std::shared_ptr<const Configs::GameConfig>& c) { announced.push_back(c); });
    ASSERT_TRUE(g.Start(0));
    Integration::LevelConfigLoader::OnGameConfigBundleReceived(bundle.Value);
    g.Seconds(1.0f);
    EXPECT_TRUE(announced.empty()) << "never during a level";
    EXPECT_EQ(g.gm->GameConfig(), flow::Shipped());
    g.harness.GoToMainMenu();
    // Leaves a few frames (0.1 s is 6 at 60 per second) for the waiting config to be taken up;
    // exactly one announcement is expected, not one per frame.
    g.Seconds(0.1f);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(g.gm->GameConfig(), bundle.Value->GameConfig());
    EXPECT_EQ(g.gm->GameConfig()->ContentVersion, "delivered-2");
    EXPECT_EQ(UI::GameUIManager::Instance()->MainMenuLevels().size(), g.gm->GameConfig()->Levels.size());
    sub.Dispose();
}
