/*
 * Opens the end-of-level popup with chosen results and checks what it shows during its
 * presentation and after it. Open passes the data and shows the popup; the stars, score, balance
 * and reward panel then change over simulated frames, and input is held back until that has
 * finished. Checks made right after Open see the starting state, and those after a wait see the
 * final one. The three callbacks are replaced by counters, so a press can be traced to the one
 * action it caused.
 */
#include "ui/reward/RewardPopup.h"

#include <gtest/gtest.h>

#include <vector>

#include "ScreensTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITest.h"
#include "framework/Hub.h"
#include "match/ScoreManager.h"
#include "pitch/FinishChildModel.h"
#include "pitch/FinishGenerator.h"
#include "pitch/FinishItems.h"
#include "ui/ChangeNumberEffect.h"
#include "ui/PhysicalBackButton.h"
#include "ui/UIStarsScale.h"
#include "ui/reward/RewardPanel.h"
#include "ui/reward/RewardPopupLayout.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using PlayerControl::PlayerProfile;
using screenstest::Screen;
using UI::Game::RewardPopup;
using UI::Game::RewardState;

// The finish celebration behind the goal: four pins, of which the test knocks some over.
struct Finish {
    std::vector<GameObject*> pins;
    Finish() {
        engine::Runtime::Current().BeginBuild();
        GameObject* root = GameObject::Create("Finish");
        GameObject* set = GameObject::Create("Set", root->transform());
        auto* items = set->AddComponent<GameField::FinishItems>();
        for (int i = 0; i < 4; ++i) {
            // The pins stand at x = 0, 2, 4 and 6, and with gravity off they stay there until a
            // test moves them.
            GameObject* m = GameObject::Create("Pin", set->transform());
            m->transform()->SetLocalPosition({static_cast<float>(i) * 2.0f, 1, 0});
            m->AddComponent<GameField::FinishChildModel>();
            auto* body = m->AddComponent<engine::Rigidbody>();
            body->SetUseGravity(false);
            m->AddComponent<engine::BoxCollider>();
            items->AddModel(m, body);
            pins.push_back(m);
        }
        GameObject* coins = GameObject::Create("Coins", root->transform());
        coins->AddComponent<engine::ParticleSystem>()->main.playOnAwake = false;
        auto* generator = root->AddComponent<GameField::FinishGenerator>();
        generator->AddFinishItems(items);
        generator->SetParticleCoin(coins);
        engine::Runtime::Current().EndBuild();
        // Fired last, when all four pins are in place and before KnockOver can move any of them.
        Data::Hub::SetModelsPosition().Fire();
    }
    // Moves the first n pins far away instead of simulating a hit. n must not exceed the four
    // pins, because the index is not checked.
    void KnockOver(int n) {
        for (int i = 0; i < n; ++i)
            pins[static_cast<size_t>(i)]->transform()->SetPosition({50.0f + static_cast<float>(i), 0, 0});
    }
};

class RewardPopupTest : public testing::Test {
protected:
    // The score manager and the callbacks are set before any test calls Open. The lambdas write to
    // the fixture's counters, which start at zero for each test.
    void SetUp() override {
        popup = UI::Game::BuildRewardPopup(screen.canvas->transform());
        auto* scoreGo = GameObject::Create("Score");
        score = scoreGo->AddComponent<GM::ScoreManager>();
        popup->_scoreManager = score;
        popup->_nextLevel = [this] { ++nexts; };
        popup->_levelRestart = [this] { ++restarts; };
        popup->_toMainMenu = [this] { ++homes; };
    }
    // LevelNumber is zero-based, so 6 is shown as "Level 7". The defaults describe a plain result
    // with a reward of 50, no record and no earlier five stars.
    void Open(int stars, bool record = false, bool earlierMax = false, int64_t reward = 50) {
        GM::LevelCompleteData d;
        d.LevelNumber = 6;
        d.StarsAmount = stars;
        d.LevelReward = reward;
        d.IsGlobalRecord = record;
        d.IsEarlierMaxStars = earlierMax;
        popup->SetData(d);
        popup->Show();
    }
    // The number on display, which may differ from the stored SoftCurrency while it is still
    // counting.
    int64_t Balance() const { return popup->_softCurrencyChangeNumberEffect->ShownValue(); }
    std::string ScoreText() const { return popup->_scoreText->text(); }

    Screen screen;
    RewardPopup* popup = nullptr;
    GM::ScoreManager* score = nullptr;
    int nexts = 0, restarts = 0, homes = 0;
};

TEST_F(RewardPopupTest, ZeroStarsPopNothingAndKeepTheRewardLocked) {
    Open(0);
    EXPECT_EQ(popup->_levelNumberText->text(), "Level 7");
    Screen::Seconds(2.0f);
    EXPECT_FALSE(popup->IsPresenting());
    EXPECT_EQ(popup->_starsScale->ActiveCount(), 0);
    EXPECT_EQ(ScoreText(), "0");
    EXPECT_EQ(popup->_rewardPanel->State(), RewardState::Locked);
    EXPECT_TRUE(popup->_rewardPanel->LockedState()->gameObject()->activeSelf());
    EXPECT_FALSE(popup->_rewardPanel->UnlockedNowState()->gameObject()->activeSelf());
}

TEST_F(RewardPopupTest, FirstFiveStarsCountTheBalanceFromBeforeTheRewardToAfterTheBonus) {
    // The profile already holds this level's reward when the popup opens; the pins knocked over pay
    // their bonus when it shows, and the display must end on the true balance, bonus counted once.
    Finish finish;
    // These 1000 already include the reward of 50, so the display has to start at 1000 - 50 = 950.
    // Three pins add 15, which makes the final balance 1015.
    PlayerProfile::SetLongValue("SoftCurrency", 1000);
    // The pins must fall before Open, because the bonus is worked out when the popup shows.
    finish.KnockOver(3);
    Open(5, false, false, 50);
    EXPECT_EQ(Balance(), 950);
    // The profile has the bonus at once, while the display is still at 950 and catches up over the
    // following frames.
    EXPECT_EQ(PlayerProfile::GetLongValue("SoftCurrency"), 1015);
    EXPECT_EQ(popup->BonusStrike(), 15);
    EXPECT_EQ(popup->_rewardPanel->State(), RewardState::UnlockedNow);
    auto* locked = popup->_rewardPanel->LockedState();
    auto* now = popup->_rewardPanel->UnlockedNowState();
    // The unlocked arrow starts displaced by its own shift, so taking the shift away gives the
    // place where it should come to rest.
    const Vector2 nowArrowHome = now->_arrow->anchoredPosition() - now->_arrowShift;
    Screen::Seconds(3.0f);
    EXPECT_EQ(Balance(), 1015);
    // The shown score is five times the points per star plus the strike bonus of 15.
    EXPECT_EQ(ScoreText(), std::to_string(5 * score->ScoreForStar() + 15));
    EXPECT_EQ(popup->_starsScale->ActiveCount(), 5);
    // The locked side slid out, the unlocked one in.
    EXPECT_EQ(now->_arrow->anchoredPosition(), nowArrowHome);
    // The locked arrow ends one shift of its own away from that same resting place.
    EXPECT_EQ(locked->_arrow->anchoredPosition(), nowArrowHome + locked->_arrowShift);
}

TEST_F(RewardPopupTest, FiveStarsAgainShowTheRewardAsCollectedAndCountNoReward) {
    PlayerProfile::SetLongValue("SoftCurrency", 300);
    // Earlier five stars mean that the reward was paid before, so nothing is subtracted: the
    // display starts at 300, not 250, and stays there.
    Open(5, false, true, 50);
    EXPECT_EQ(Balance(), 300);
    EXPECT_EQ(popup->_rewardPanel->State(), RewardState::UnlockedPreviously);
    EXPECT_TRUE(popup->_rewardPanel->UnlockedPreviouslyState()->gameObject()->activeSelf());
    Screen::Seconds(3.0f);
    EXPECT_EQ(Balance(), 300);
}

TEST_F(RewardPopupTest, ARecordGrowsItsBadgeAndLiftsTheScore) {
    // Taken before the popup opens, so that the later difference is exactly the lift given by the
    // record.
    const Vector2 scoreHome = popup->_scoreRT->anchoredPosition();
    Open(2, true);
    EXPECT_FALSE(popup->_recordsPanel->activeSelf());
    Screen::Seconds(0.5f);  // the badge appears, still flat, once the popup has faded in
    EXPECT_TRUE(popup->_recordsPanel->activeSelf());
    EXPECT_LT(popup->_recordsPanelTrm->localScale().y, 0.05f);
    Screen::Seconds(3.0f);
    EXPECT_FLOAT_EQ(popup->_recordsPanelTrm->localScale().y, 1.0f);
    // Comparing the offset and not the position keeps the check independent of the layout: nothing
    // sideways, 200 units up.
    const Vector2 moved = popup->_scoreRT->anchoredPosition() - scoreHome;
    EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
    EXPECT_NEAR(moved.y, 200.0f, 1e-3f);
    // The next showing starts flat again.
    popup->Hide();
    Screen::Seconds(0.5f);
    Open(1, false);
    // Checked without running a frame, so the badge and the score must be reset by opening the
    // popup, not by an animation.
    EXPECT_FALSE(popup->_recordsPanel->activeSelf());
    EXPECT_EQ(popup->_scoreRT->anchoredPosition(), scoreHome);
}

TEST_F(RewardPopupTest, TouchesAndTheBackKeyWaitForThePresentation) {
    Open(3);
    // Ten frames are about 0.17 s, well inside the presentation.
    Screen::Frames(10);
    EXPECT_TRUE(popup->_clicksBlocker->activeSelf());
    EXPECT_FALSE(UI::PhysicalBackButton::HasCallback());
    EXPECT_FALSE(engine::ui::Press("NextButton"));  // the blocker takes it
    EXPECT_EQ(nexts, 0);
    Screen::Seconds(3.0f);
    EXPECT_FALSE(popup->_clicksBlocker->activeSelf());
    // Once the presentation is over, the back key takes the player to the main menu, as the homes
    // counter shows.
    UI::PhysicalBackButton::Press();
    EXPECT_EQ(homes, 1);
}

TEST_F(RewardPopupTest, EachButtonActsOncePerShowing) {
    const int32_t plays = PlayerProfile::Instance()->LevelCount();
    Open(3);
    Screen::Seconds(3.0f);
    EXPECT_TRUE(engine::ui::Press("RetryButton"));
    // The result is ignored, since it does not matter whether this press reaches the button; the
    // counters below decide.
    engine::ui::Press("RetryButton");
    // Calling the handlers directly goes round the event system, so the guard has to sit in the
    // popup itself and be shared by all three buttons.
    popup->OnRetryBtnClick();
    popup->OnContinueBtnClick();
    popup->OnMenuBtnClick();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(nexts + homes, 0);
    // Five attempts may raise the count by one and no more.
    EXPECT_EQ(PlayerProfile::Instance()->LevelCount(), plays + 1);
    // Once faded out, the next showing takes a press again.
    Screen::Seconds(0.5f);
    EXPECT_FALSE(popup->IsShown());
    Open(3);
    Screen::Seconds(3.0f);
    EXPECT_TRUE(engine::ui::Press("NextButton"));
    EXPECT_EQ(nexts, 1);
}

}  // namespace
