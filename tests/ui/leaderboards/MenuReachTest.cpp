// The leaderboards and the weekly league reached from the main menu through the real loop, as a
// player would: the harness boots the game, presses the menu's buttons and steps frames.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITest.h"
#include "localization/Locale.h"
#include "meta/dailybonus/DailyBonusUI.h"
#include "meta/tutorial/TutorialManager.h"
#include "profile/PlayerProfile.h"
#include "scenes/harness/GameHarness.h"
#include "services/NativeLogin.h"
#include "ui/GameUIManager.h"
#include "ui/leaderboards/LeaderboardSource.h"
#include "ui/leaderboards/LeaderboardUI.h"
#include "ui/leaderboards/PlayerPositions.h"
#include "ui/weekly/WeeklyLeagueUI.h"

namespace {

using namespace UI::Leaderboards;

// Goes by object name first, then by component type, and gives null when either is not there.
// Callers assert the result before using it, so a renamed object fails the test instead of
// crashing it.
template <class T>
T* Find(const char* name) {
    engine::GameObject* go = engine::ui::FindUIObject(name);
    return go ? go->GetComponent<T>() : nullptr;
}

// Boots with the default options; a test that needs others builds GameHarness itself. The check is
// EXPECT because GoogleTest's ASSERT macros return from the function and cannot be used in a
// constructor, so after a failed boot the test body still runs.
struct Booted {
    Scenes::GameHarness h;
    Booted() { EXPECT_TRUE(h.Boot()) << h.Error(); }
};

TEST(LeaderboardFromTheMenu, WithoutTheLoginTheButtonShowsTheNotLoggedInPopupAndItsButtonClosesIt) {
    Booted b;
    ASSERT_TRUE(b.h.IsShown("LeaderboardButton"));
    EXPECT_FALSE(b.h.IsShown("NotLoggedInPopup"));
    ASSERT_TRUE(b.h.Press("LeaderboardButton"));
    b.h.StepSeconds(0.5f);
    EXPECT_TRUE(b.h.IsShown("NotLoggedInPopup"));
    EXPECT_EQ(b.h.TextOf("NotLoggedInPopup/Column/Card/Text"),
              Localization::Locale::GetLocal("nonLoggedInLeaderboard_android"));
    auto* screen = Find<LeaderboardUI>("LeaderboardScreen");
    ASSERT_NE(screen, nullptr);
    // The screen object can be found while closed, so this tells a diverted press from one that
    // opened the rankings underneath the popup.
    EXPECT_FALSE(screen->IsShowing());
    // The popup covers the menu: a level cannot be pressed through it.
    EXPECT_FALSE(b.h.Press("LevelButton_1"));
    ASSERT_TRUE(b.h.Press("OkButton"));
    b.h.StepSeconds(0.2f);
    EXPECT_FALSE(b.h.IsShown("NotLoggedInPopup"));
    EXPECT_EQ(b.h.Interface()->CurrentState(), UI::GameUIManager::State::MainMenu);
}

TEST(LeaderboardFromTheMenu, LoggedInTheButtonOpensTheRankingsWithThePlayersRowPinned) {
    Booted b;
    // The source and both positions go in before the login and the press, so the data is in place
    // when the screen opens. The 12 and 4 given to the source are also stored as the current
    // positions, and come back below as the row texts "12." and "4.".
    LeaderboardSource::Use(std::make_shared<FakeLeaderboardSource>(100, 12, 4));
    PlayerPositions::SetCurrentPosition(12);
    PlayerPositions::SetCurrentWeeklyPosition(4);
    PlayerControl::PlayerProfile::SetStringValue("TeamName", std::string("Harness Albion"), true);
    // Calling the success handler directly takes the place of a real login. Without it the same
    // button leads to the popup, as in the test above.
    Integration::NativeLogin::OnLoginSuccess();
    EXPECT_FALSE(b.h.IsShown("LeaderboardList"));
    ASSERT_TRUE(b.h.Press("LeaderboardButton"));
    b.h.StepSeconds(0.5f);
    EXPECT_TRUE(b.h.IsShown("LeaderboardList"));
    auto* screen = Find<LeaderboardUI>("LeaderboardScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsShowing());
    EXPECT_FALSE(b.h.IsShown("NotLoggedInPopup"));
    EXPECT_TRUE(b.h.IsShown("LeaderboardRow"));
    EXPECT_EQ(b.h.TextOf("GlobalPlayerRow/Face/Name"), "Harness Albion");
    EXPECT_EQ(b.h.TextOf("GlobalPlayerRow/Face/Left/Position"), "12.");
    ASSERT_TRUE(b.h.Press("WeeklyToggle"));
    b.h.StepSeconds(0.2f);
    EXPECT_EQ(screen->GetLeaderboardSelection(), LeaderboardSelection::Weekly);
    EXPECT_TRUE(b.h.IsShown("WeeklyPlayerRow"));
    EXPECT_EQ(b.h.TextOf("WeeklyPlayerRow/Face/Left/Position"), "4.");
    // The rows scroll under a drag.
    const float before = screen->_scroller->scrollPosition();
    engine::ui::DragBy("LeaderboardList", {0, 300});
    b.h.StepSeconds(0.5f);
    // Only the direction is checked; how far a drag of 300 carries the list is left open.
    EXPECT_GT(screen->_scroller->scrollPosition(), before);
    ASSERT_TRUE(b.h.Press("Card/CloseButton"));
    b.h.StepSeconds(0.5f);
    EXPECT_FALSE(screen->IsShowing());
    EXPECT_FALSE(b.h.IsShown("LeaderboardList"));
    // A hidden group that still blocked raycasts would swallow presses meant for the menu, which
    // the last press checks from the player's side.
    EXPECT_FALSE(screen->_canvasGroup->blocksRaycasts());
    // The menu takes presses again.
    EXPECT_TRUE(b.h.Press("LevelButton_1"));
}

TEST(WeeklyLeagueFromTheMenu, APositionArrivingDuringALevelShowsOnlyBackOnTheMenu) {
    Booted b;
    ASSERT_TRUE(b.h.StartLevel(0));
    PlayerControl::PlayerProfile::SetLongValue(UI::WeeklyLeague::WeeklyLeagueUI::kLastWeeklyPosition, 2,
                                               true);
    // A full second inside the level gives the popup time to react, so staying hidden means it is
    // holding back, not that it has had no frame to run.
    b.h.StepSeconds(1.0f);
    auto* popup = Find<UI::WeeklyLeague::WeeklyLeagueUI>("WeeklyLeaguePopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(b.h.IsShown("WeeklyLeague"));
    b.h.GoToMainMenu();
    b.h.StepSeconds(1.0f);
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_EQ(b.h.TextOf("WeeklyLeague/Column/Panel/Position"), "2");
    // Showing uses the value up: the panel reads 2 while the profile already holds 0.
    EXPECT_EQ(
        PlayerControl::PlayerProfile::GetLongValue(UI::WeeklyLeague::WeeklyLeagueUI::kLastWeeklyPosition), 0);
    ASSERT_TRUE(b.h.Press("WeeklyLeague/Column/Panel/CloseButton"));
    b.h.StepSeconds(0.5f);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(b.h.IsShown("WeeklyLeague"));
    EXPECT_TRUE(b.h.Press("LevelButton_1"));
}

TEST(WeeklyLeagueFromTheMenu, APositionArrivingAsALevelIsPressedWaitsForTheNextReturnToTheMenu) {
    Booted b;
    ASSERT_TRUE(b.h.Press("LevelButton_1"));
    b.h.Step(1);
    // Pins the moment: the position has to land after the press, while the transition is still
    // running. Without this check the test could slip into the plain during-a-level case above.
    ASSERT_TRUE(b.h.Interface()->IsTransitionRunning());
    PlayerControl::PlayerProfile::SetLongValue(UI::WeeklyLeague::WeeklyLeagueUI::kLastWeeklyPosition, 150,
                                               true);
    auto* popup = Find<UI::WeeklyLeague::WeeklyLeagueUI>("WeeklyLeaguePopup");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(b.h.StepUntil(
        [&] { return b.h.Interface()->CurrentState() == UI::GameUIManager::State::Game; }, 3.0f));
    b.h.StepSeconds(0.5f);
    EXPECT_FALSE(popup->IsShowing());
    b.h.GoToMainMenu();
    b.h.StepSeconds(0.5f);
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_EQ(b.h.TextOf("WeeklyLeague/Column/Panel/Position"), "150");
}

TEST(WeeklyLeagueFromTheMenu, ANewPlayersGuidedStartAndDailyBonusComeFirst) {
    // Builds the harness directly because NewPlayer has to be set before the boot.
    Scenes::HarnessOptions o;
    o.NewPlayer = true;
    Scenes::GameHarness h(o);
    ASSERT_TRUE(h.Boot()) << h.Error();
    PlayerControl::PlayerProfile::SetLongValue(UI::WeeklyLeague::WeeklyLeagueUI::kLastWeeklyPosition, 9,
                                               true);
    h.StepSeconds(1.0f);
    auto* popup = Find<UI::WeeklyLeague::WeeklyLeagueUI>("WeeklyLeaguePopup");
    ASSERT_NE(popup, nullptr);
    // One of the two must really be up, or a hidden popup would prove nothing about who comes
    // first.
    ASSERT_TRUE(Tutorial::TutorialManager::Running() || DailyBonus::DailyBonusUI::IsVisible());
    EXPECT_FALSE(popup->IsShowing());
    // Pending tells a position that was noticed and held back from one that was missed.
    EXPECT_TRUE(popup->IsPending());
}

}  // namespace
