// The guided first level in the real scene, driven as a player drives it: the first start from the
// menu through the tutorial, the reward and the daily bonus on the way back; and the ways it must
// never leave the game stuck.
#include <gtest/gtest.h>

#include <memory>

#include "MetaTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITest.h"
#include "match/Attacker.h"
#include "match/GameManager.h"
#include "meta/tutorial/MaskHole.h"
#include "meta/tutorial/TapBlocker.h"
#include "meta/tutorial/TutorialMask.h"
#include "profile/PlayerProfile.h"

namespace {

using Kind = Scenes::HarnessEvent::Kind;
using Step = Tutorial::TutorialManager::Step;
using Tutorial::TutorialManager;

int Count(const Scenes::GameHarness& h, Kind kind) {
    int n = 0;
    for (const auto& e : h.Events())
        n += e.Type == kind;
    return n;
}

struct FirstStart : testing::Test {
    metatest::FakeClock clock;
    Scenes::GameHarness h{metatest::Options(true)};
    void SetUp() override {
        ASSERT_TRUE(h.Boot());
        h.StepSeconds(0.5f);
    }
    TutorialManager* T() const { return h.Scene().Tutorial; }
    bool Blocking() const { return T()->_pars.InGameTapBlocker->IsBlocking(); }
    bool Frozen() const { return T()->CurrentStep() == Step::Frozen; }
    bool WaitFrozen(float seconds = 8.0f) {
        return h.StepUntil([&] { return Frozen(); }, seconds);
    }
    // Taps (anywhere) at each freeze until the goal.
    void PlayThrough() {
        while (!h.LevelEnded() && WaitFrozen()) {
            EXPECT_EQ(engine::Time::timeScale(), 0.0f);
            h.Tap();
            h.Step(2);
            EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        }
        h.StepUntil([&] { return h.LevelEnded(); }, 8.0f);
    }
};

TEST_F(FirstStart, MenuThenTheGuidedLevelThenTheRewardThenTheDailyBonus) {
    // The menu: only the first level's cell takes a tap, and the daily bonus waits.
    EXPECT_TRUE(TutorialManager::Running());
    EXPECT_EQ(T()->CurrentStep(), Step::MainMenu);
    EXPECT_TRUE(h.IsShown("StartLevelTip"));
    EXPECT_EQ(h.TextOf("StartLevelTip/Title"), "Tap level 1 to play!");
    h.StepSeconds(2.0f);
    EXPECT_FALSE(DailyBonus::DailyBonusUI::IsVisible());
    EXPECT_FALSE(h.Press("PreviewImage")) << "the mask covers the rest of the menu";
    ASSERT_TRUE(h.Press("LevelButton_1"));
    h.StepUntil([&] { return T()->CurrentStep() == Step::Level; }, 3.0f);
    EXPECT_FALSE(h.IsShown("StartLevelTip"));
    EXPECT_TRUE(Blocking());

    // Taps before a freeze do nothing; at each freeze the tap makes the pass.
    h.Tap();
    h.Step(2);
    EXPECT_EQ(Count(h, Kind::PassStarted), 0);
    int passes = 0;
    while (!h.LevelEnded() && WaitFrozen()) {
        const bool shot = Count(h, Kind::ShootAimingStarted) > 0;
        EXPECT_TRUE(h.IsShown(shot ? "ShotTip" : "PassTip"));
        EXPECT_TRUE(h.IsShown("InGameMask"));
        // The mask is dark away from its holes.
        auto* mask = engine::ui::FindUIObject("InGameMask/Mask")->GetComponent<engine::Image>();
        ASSERT_TRUE(mask->sprite() && mask->sprite()->texture);
        EXPECT_GT(mask->sprite()->texture->GetPixel(0, 0).a, 0.5f);
        h.StepSeconds(0.5f);  // frozen: the game waits for the tap, and the hand has grown in
        EXPECT_TRUE(Frozen());
        EXPECT_GT(engine::ui::FindUIObject("TutorialGameLayer/Hand/Hand")->transform()->localScale().x, 0.3f);
        h.Tap();
        h.Step(2);
        EXPECT_FALSE(h.IsShown("InGameMask"));
        passes += !shot;
    }
    h.StepUntil([&] { return h.LevelEnded(); }, 8.0f);
    EXPECT_EQ(h.Outcome().Outcome, Scenes::LevelOutcome::Result::Won);
    EXPECT_EQ(passes, static_cast<int>(h.Game()->GameFlowStages().size()));
    EXPECT_FALSE(TutorialManager::Running());
    EXPECT_FALSE(Blocking());
    EXPECT_TRUE(PlayerControl::PlayerProfile::GetBoolValue("TutorialCompleted"));

    // The reward, home, and the daily bonus on the way back.
    h.StepUntil([&] { return metatest::RewardShowing(h); }, 6.0f);
    h.StepSeconds(2.0f);
    EXPECT_FALSE(DailyBonus::DailyBonusUI::IsVisible()) << "not over the reward";
    ASSERT_TRUE(h.Press("RewardPopup/Panel/HomeButton"));
    auto* promo = engine::Runtime::Current().FindObjectOfType<UI::Game::InterstitialAdPopUp>();
    if (promo && promo->IsShowing()) {
        h.StepSeconds(2.0f);
        EXPECT_FALSE(DailyBonus::DailyBonusUI::IsVisible()) << "not under the promotion";
    }
    metatest::CloseInterstitial(h);
    h.StepUntil([] { return DailyBonus::DailyBonusUI::IsVisible(); }, 3.0f);
    EXPECT_TRUE(DailyBonus::DailyBonusUI::IsVisible());
    EXPECT_TRUE(metatest::OnMenu(h));
}

TEST(Tutorial, AFinishedTutorialShowsNothingAndBlocksNoTap) {
    Scenes::GameHarness h(metatest::Options(false));
    ASSERT_TRUE(h.Boot());
    h.StepSeconds(0.5f);
    EXPECT_FALSE(TutorialManager::Running());
    EXPECT_FALSE(h.IsShown("StartLevelTip"));
    const Scenes::LevelOutcome won = h.PlayLevel(0, {0.5f, 1.8f});
    EXPECT_FALSE(h.Scene().Tutorial->_pars.InGameTapBlocker->IsBlocking());
    EXPECT_EQ(Count(h, Kind::PassStarted), static_cast<int>(h.Game()->GameFlowStages().size()));
    (void)won;
}

// A lost stage during the tutorial: the continue replays it, and the tutorial teaches it again (the
// offer itself is never frozen under the mask); the level can still be finished.
TEST_F(FirstStart, AFailedPassIsTaughtAgainAfterAContinue) {
    PlayerControl::PlayerProfile::SetLongValue("SoftCurrency", 5000);
    ASSERT_TRUE(h.Press("LevelButton_1"));
    h.StepUntil([&] { return Count(h, Kind::PassAimingStarted) > 0; }, 5.0f);
    h.Game()->StageFail();
    auto* offer = h.Interface()->GameSection()->HealthEnd();
    h.StepUntil([&] { return offer->IsShowing(); }, 5.0f);
    ASSERT_TRUE(offer->IsShowing());
    h.StepSeconds(2.0f);
    EXPECT_FALSE(Frozen()) << "the offer is not frozen under the mask";
    ASSERT_TRUE(h.Press("HealthEndPopup/Column/Panel/PayButton"));
    ASSERT_TRUE(WaitFrozen()) << "the stage is taught again";
    EXPECT_EQ(h.Game()->GameFlowCurrentStageIdx(), 0);
    PlayThrough();
    EXPECT_EQ(h.Outcome().Outcome, Scenes::LevelOutcome::Result::Won);
    EXPECT_FALSE(Blocking());
    EXPECT_FALSE(TutorialManager::Running());
}

// A fresh start after a lost stage restarts the level: it is taught from its first stage.
TEST_F(FirstStart, ARestartedLevelIsTaughtFromItsFirstStage) {
    ASSERT_TRUE(h.Press("LevelButton_1"));
    ASSERT_TRUE(WaitFrozen());
    h.Tap();
    h.Step(2);
    PlayerControl::PlayerProfile::SetLongValue("SoftCurrency", 0);
    h.StepUntil([&] { return Count(h, Kind::PassCompleted) > 0; }, 5.0f);
    h.Game()->StageFail();
    auto* offer = h.Interface()->GameSection()->HealthEnd();
    h.StepUntil([&] { return offer->IsShowing(); }, 5.0f);
    h.StepSeconds(0.5f);
    ASSERT_TRUE(h.Press("HealthEndPopup/Column/Panel/CloseButton"));
    metatest::CloseInterstitial(h);
    ASSERT_TRUE(WaitFrozen());
    EXPECT_EQ(h.Game()->GameFlowCurrentStageIdx(), 0);
    PlayThrough();
    EXPECT_EQ(h.Outcome().Outcome, Scenes::LevelOutcome::Result::Won);
    EXPECT_TRUE(PlayerControl::PlayerProfile::GetBoolValue("TutorialCompleted"));
}

// Home while frozen: time runs again, every tap is free, and the map shows the tutorial's first
// step again; the level after it is taught from the start.
TEST_F(FirstStart, GoingHomeMidTutorialReleasesEverythingAndStartsItOver) {
    ASSERT_TRUE(h.Press("LevelButton_1"));
    ASSERT_TRUE(WaitFrozen());
    h.GoToMainMenu();
    metatest::CloseInterstitial(h);
    h.StepSeconds(0.5f);
    EXPECT_TRUE(metatest::OnMenu(h));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Blocking());
    EXPECT_EQ(T()->CurrentStep(), Step::MainMenu);
    EXPECT_TRUE(h.IsShown("StartLevelTip"));
    EXPECT_TRUE(TutorialManager::Running());
    ASSERT_TRUE(h.Press("LevelButton_1"));
    PlayThrough();
    EXPECT_EQ(h.Outcome().Outcome, Scenes::LevelOutcome::Result::Won);
    EXPECT_FALSE(TutorialManager::Running());
}

// A passer ready in the very frame the level is chosen is still taught.
TEST_F(FirstStart, APasserReadyInTheFrameTheLevelLoadsIsNotMissed) {
    auto early = h.Interface()->MainMenu_LevelButtonClick.Add(
        [&](auto, std::int64_t) { h.Game()->PassAimingStarted.Invoke(); });
    ASSERT_TRUE(h.Press("LevelButton_1"));
    early.Disconnect();
    EXPECT_TRUE(WaitFrozen(4.0f));
}

TEST_F(FirstStart, ALevelWithoutPassesLeavesNoTapBlocked) {
    auto level = std::make_shared<Configs::LevelConfig>(*h.Config()->Levels[0]);
    level->GameFlowStagesData.clear();
    h.Interface()->LevelButtonClicked(level, 0);
    h.StepSeconds(1.5f);
    EXPECT_FALSE(Blocking());
    EXPECT_FALSE(TutorialManager::Running());
    EXPECT_TRUE(h.Scene().DailyBonus->IsAllowed());
    EXPECT_FALSE(PlayerControl::PlayerProfile::GetBoolValue("TutorialCompleted"));
    EXPECT_EQ(T()->CurrentStep(), Step::Done);
}

TEST(MaskHole, FlipsWhenThePasserIsNotRightOfTheReceiver) {
    Scenes::GameHarness h(metatest::Options(true));
    ASSERT_TRUE(h.Boot());
    h.StepSeconds(0.5f);
    TutorialManager* t = h.Scene().Tutorial;
    ASSERT_TRUE(h.Press("LevelButton_1"));
    ASSERT_TRUE(h.StepUntil([&] { return t->CurrentStep() == Step::Frozen; }, 8.0f));
    const float passerX = h.Game()->CurrentAttacker()->transform()->position().x;
    const float receiverX = h.Game()->NextFootballer()->transform()->position().x;
    EXPECT_EQ(t->_pars.Footballer1MaskHole->_horizontallyFlipped, !(passerX > receiverX));
    EXPECT_EQ(t->_pars.Footballer2MaskHole->_horizontallyFlipped, !(passerX > receiverX));
}

}  // namespace
