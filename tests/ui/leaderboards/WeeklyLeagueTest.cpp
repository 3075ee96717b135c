// The weekly league popup: when it shows, what it shows, and that it clears the position.
#include <gtest/gtest.h>

#include <functional>

#include "LeaderboardTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITest.h"
#include "localization/Locale.h"
#include "services/Analytics.h"
#include "services/DefaultSettings.h"
#include "services/Settings.h"
#include "services/SettingsConst.h"
#include "services/SettingsRemoteAdapter.h"
#include "ui/GameUIManager.h"
#include "ui/weekly/WeeklyLeagueLayout.h"
#include "ui/weekly/WeeklyLeagueUI.h"

namespace {

using lbtest::Screen;
using PlayerControl::PlayerProfile;
using UI::GameUIManager;
using UI::WeeklyLeague::WeeklyLeagueUI;
using K = RuntimeSettings::SettingsConst;

// Drives the popup on a bare canvas instead of the whole game. Tests change what the popup can
// see, namely the stored position, the state event and the two flags, then step frames and let it
// decide by itself. The screen member is constructed before SetUp runs, so the canvas is there to
// build on.
class WeeklyLeagueTest : public testing::Test {
protected:
    void SetUp() override {
        Integration::Analytics::KeepRecorded();
        auto settings = RuntimeSettings::DefaultSettings::MakeGameSettings();
        settings->PushLocalDefaults();
        // Published before the popup is built, because the tests read the expected rewards back
        // from these same settings.
        RuntimeSettings::Settings::Publish(settings);
        popup = UI::WeeklyLeague::BuildWeeklyLeaguePopup(screen.canvas->transform());
        // Both hooks read the fixture's flags at each call, so flipping a bool in the middle of a
        // test changes the popup's next answer.
        popup->_tutorialRunning = [this] { return tutorial; };
        popup->_dailyBonusVisible = [this] { return dailyBonus; };
        Screen::Frames(2);
    }
    // Only writes the profile; the popup is not called, so it has to pick the value up from there.
    void Arrive(std::int64_t position) {
        PlayerProfile::SetLongValue(WeeklyLeagueUI::kLastWeeklyPosition, position, true);
    }
    std::int64_t Stored() const { return PlayerProfile::GetLongValue(WeeklyLeagueUI::kLastWeeklyPosition); }
    // Stricter than IsShowing: a popup still fading in at alpha 0.5 is showing but not yet
    // visible.
    bool Visible() const { return popup->IsShowing() && popup->_canvasGroup->alpha() > 0.99f; }

    Screen screen;
    WeeklyLeagueUI* popup = nullptr;
    bool tutorial = false;
    bool dailyBonus = false;
};

TEST_F(WeeklyLeagueTest, TheRewardFollowsThePositionByTheSettings) {
    auto* settings = RuntimeSettings::Settings::GameSettings();
    ASSERT_NE(settings, nullptr);
    struct Case {
        std::int64_t position;
        const char* key;
    };
    // The cases sit on the edges of each band: 1, 2 and 3 have their own keys, 4 and 100 are the
    // two ends of the hundred band, and 101 is the first of the rest. Zero and negative positions
    // have no key and must give a reward of 0.
    for (Case c :
         {Case{1, K::WeeklyRewardFirst}, Case{2, K::WeeklyRewardSecond}, Case{3, K::WeeklyRewardThird},
          Case{4, K::WeeklyRewardHundred}, Case{100, K::WeeklyRewardHundred}, Case{101, K::WeeklyRewardRest},
          Case{5000000, K::WeeklyRewardRest}, Case{0, nullptr}, Case{-4, nullptr}}) {
        popup->CalculateReward(c.position);
        EXPECT_EQ(popup->Reward(), c.key ? settings->GetLong(c.key) : 0) << c.position;
    }
    // The table's own values are distinct, so the cases above tell the keys apart.
    EXPECT_NE(settings->GetLong(K::WeeklyRewardHundred), settings->GetLong(K::WeeklyRewardRest));
}

TEST_F(WeeklyLeagueTest, APositionShowsOnceTheMenuIsIdleThenTheStoredValueIsCleared) {
    // It arrives during a level, with the tutorial running and the daily bonus up.
    GameUIManager::StateChanged().Fire(GameUIManager::State::Game);
    // All three obstacles are raised together and then lifted one at a time, so each is seen to
    // hold the popup back while those before it are gone.
    tutorial = true;
    dailyBonus = true;
    Arrive(7);
    Screen::Seconds(0.5f);
    EXPECT_TRUE(popup->IsPending());
    EXPECT_FALSE(popup->IsShowing());
    GameUIManager::StateChanged().Fire(GameUIManager::State::MainMenu);
    Screen::Seconds(0.5f);
    EXPECT_FALSE(popup->IsShowing());
    tutorial = false;
    Screen::Seconds(0.5f);
    EXPECT_FALSE(popup->IsShowing());
    // The value must outlast the wait; clearing it on notice instead of on show would lose the
    // result if the game closed in between.
    EXPECT_EQ(Stored(), 7);
    dailyBonus = false;
    Screen::Seconds(0.5f);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(popup->_positionText->text(), "7");
    // Position 7 lies between 4 and 100, so the hundred reward is expected.
    EXPECT_EQ(popup->_rewardText->text(),
              std::to_string(RuntimeSettings::Settings::GameSettings()->GetLong(K::WeeklyRewardHundred)));
    EXPECT_EQ(popup->_headerText->text(), Localization::Locale::GetLocal("weekly"));
    // Only shown: the balance is the backend's to pay.
    EXPECT_EQ(PlayerProfile::GetLongValue("SoftCurrency"), 0);

    ASSERT_TRUE(engine::ui::Press("WeeklyLeague/Column/Panel/CloseButton"));
    Screen::Seconds(0.5f);
    EXPECT_FALSE(popup->IsShowing());
    // The close is tracked as the weekly league popup's.
    ASSERT_FALSE(Integration::Analytics::Recorded().empty());
    // Takes the last event, so nothing else may be tracked after the close.
    const Integration::AnalyticsEvent& e = Integration::Analytics::Recorded().back();
    EXPECT_EQ(e.Name, Integration::AnalyticsEvents::Popup);
    EXPECT_NE(e.ToJson().find("weekly_league_complete"), std::string::npos) << e.ToJson();
    EXPECT_NE(e.ToJson().find("close"), std::string::npos) << e.ToJson();
    EXPECT_FALSE(popup->_canvasGroup->blocksRaycasts());
    // It does not come back by itself.
    Screen::Seconds(1.0f);
    EXPECT_FALSE(popup->IsShowing());
}

TEST_F(WeeklyLeagueTest, NoPositiveValueShowsNothingAndOneTakenBackWhileWaitingIsNotShown) {
    for (std::int64_t p : {0, -1, -1000}) {
        Arrive(p);
        Screen::Frames(5);
        EXPECT_FALSE(popup->IsPending()) << p;
        EXPECT_FALSE(popup->IsShowing()) << p;
    }
    // The Game state holds the 3 as pending, which gives the test time to take it back. Returning
    // to the menu before storing 0 would let the 3 be shown.
    GameUIManager::StateChanged().Fire(GameUIManager::State::Game);
    Arrive(3);
    Screen::Frames(5);
    EXPECT_TRUE(popup->IsPending());
    Arrive(0);
    GameUIManager::StateChanged().Fire(GameUIManager::State::MainMenu);
    Screen::Frames(5);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(popup->IsPending());
    // The replacing 0 must not reach the label as if it were a position.
    EXPECT_NE(popup->_positionText->text(), "0");
}

TEST_F(WeeklyLeagueTest, SwitchedOffItWatchesNothingAndTheRecordsShowThePattern) {
    popup->gameObject()->SetActive(false);
    Arrive(2);
    Screen::Frames(5);
    EXPECT_FALSE(popup->IsPending());
    // The 2 is still in the profile, so switching on must find a value stored earlier, not just
    // react to a new write.
    popup->gameObject()->SetActive(true);
    Screen::Frames(5);
    // Five frames are about 0.08 s, so the fade may be unfinished; IsShowing alone is enough here.
    EXPECT_TRUE(Visible() || popup->IsShowing());

    UI::WeeklyLeague::RecordsPanel* records = popup->_records.get();
    ASSERT_NE(records, nullptr);
    // A known pattern gives a literal text to compare with. The weekly line keeps its own pattern
    // and is checked through Locale::Format instead, so it holds for whatever that pattern says.
    records->_allTimePattern = "All-Time: {0}";
    records->Init(1234, 56);
    EXPECT_EQ(records->_allTimeRecordText->text(), "All-Time: 1234");
    EXPECT_EQ(records->_weeklyRecordText->text(),
              Localization::Locale::Format(records->_weeklyPattern, {"56"}));
    records->Hide();
    // At 60 frames a second this is 18 frames, by which time the scale must have settled exactly
    // at 0, and later at 1.
    Screen::Seconds(0.3f);
    EXPECT_FLOAT_EQ(records->_rt->localScale().x, 0.0f);
    records->Show();
    Screen::Seconds(0.3f);
    EXPECT_FLOAT_EQ(records->_rt->localScale().x, 1.0f);
}

}  // namespace
