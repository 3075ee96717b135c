// The interface's states, the move into a level, the back key, the HUD and the notices, driven
// through the harness as a player would.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITest.h"
#include "framework/Hub.h"
#include "match/GameManager.h"
#include "match/GoalKeeper.h"
#include "match/MatchInterface.h"
#include "scenes/harness/GameHarness.h"
#include "ui/GameUIManager.h"
#include "ui/PhysicalBackButton.h"
#include "ui/SceneChangeFader.h"
#include "ui/game/ContinueOfferPopup.h"
#include "ui/game/GameUISection.h"
#include "ui/game/LevelTimer.h"
#include "ui/game/TimedNotice.h"

namespace {

using Kind = Scenes::HarnessEvent::Kind;
using UI::GameUIManager;
using State = GameUIManager::State;

// Counts the harness's recorded events of one kind, which is how these tests tell that a level
// loaded, a pass started or a goal was scored. The InterfaceStates tests boot the whole game,
// press buttons or start levels, step simulated time and then read the interface's state, its
// notices and its offers. Taps are planned ahead and carried out while time is stepped, so the
// plan has to come before the step that needs it. The last two tests do without the harness: they
// wire a fader and a timer bar by hand and tick the runtime directly.
int Count(const Scenes::GameHarness& h, Kind kind) {
    int n = 0;
    for (const auto& e : h.Events())
        n += e.Type == kind;
    return n;
}

// A constructor can't use the ASSERT macros, since they return from the function, so a failed boot
// is recorded and the test goes on. The ui pointer is borrowed from h and is of use only while h
// lives.
struct Booted {
    Scenes::GameHarness h;
    GameUIManager* ui = nullptr;
    Booted() {
        EXPECT_TRUE(h.Boot()) << h.Error();
        ui = h.Interface();
    }
};

TEST(InterfaceStates, TheGameStartsOnTheMainMenuWithTheQuitKey) {
    Booted b;
    EXPECT_EQ(b.ui->CurrentState(), State::MainMenu);
    EXPECT_TRUE(b.h.IsShown("MainMenuSection"));
    EXPECT_FALSE(b.h.IsShown("GameSection"));
    EXPECT_TRUE(UI::PhysicalBackButton::HasCallback());
    // The match code reaches the interface through this global pointer, so the booted manager has
    // to be the one registered there.
    EXPECT_TRUE(GM::IMatchInterface::Current() == b.ui);
}

TEST(InterfaceStates, ALevelPressShowsTheLevelOnlyOnceTheMoveHasEndedAndASecondPressLoadsNothing) {
    Booted b;
    std::vector<State> changes;
    auto sub = GameUIManager::StateChanged().Subscribe([&](const State& s) { changes.push_back(s); });
    int loads = 0;
    auto hub = Data::Hub::LevelButtonClicked().Subscribe([&] { ++loads; });
    ASSERT_TRUE(b.h.Press("LevelButton_1"));
    b.h.Step(2);
    EXPECT_EQ(b.ui->CurrentState(), State::MainMenu);
    // Two steps in, the move is under way but the state still reads MainMenu; it changes only when
    // the move ends.
    EXPECT_TRUE(b.ui->IsTransitionRunning());
    // Pressed again during the move (through the fader, or from code, as a tutorial would).
    b.h.Press("LevelButton_1");
    // Calling the handler directly goes past whatever the fader blocks, so the manager itself has
    // to refuse a second move.
    b.ui->LevelButtonClicked(b.ui->MainMenuLevels()[0], 0);
    b.h.StepSeconds(1.0f);
    EXPECT_EQ(b.ui->CurrentState(), State::Game);
    // Comparing the whole list catches a repeated change to Game as well as a detour through
    // another state.
    EXPECT_EQ(changes, std::vector<State>{State::Game});
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Count(b.h, Kind::LevelLoaded), 1);
    // Both callbacks hold references to locals of this test, while the events are static and
    // outlive it, so the subscriptions are dropped here.
    sub.Dispose();
    hub.Dispose();
}

TEST(InterfaceStates, TheBackKeyLeavesARunningLevelButDoesNothingAfterAGoal) {
    Booted b;
    ASSERT_TRUE(b.h.StartLevel(0));
    UI::PhysicalBackButton::Press();
    EXPECT_EQ(b.ui->CurrentState(), State::MainMenu);
    // Leaving unloads the level and its players; it doesn't just cover them with the menu.
    EXPECT_TRUE(b.h.Game()->Attackers().empty());

    ASSERT_TRUE(b.h.StartLevel(0));
    // The first tap passes and the second shoots. At 1.8 s the shot scores, while the same shot at
    // 1.0 s, used in the tests of a lost level, misses.
    b.h.PlanTaps({0.5f, 1.8f});
    ASSERT_TRUE(b.h.StepUntil([&] { return Count(b.h, Kind::GoalScored) > 0; }, 5.0f));
    UI::PhysicalBackButton::Press();
    EXPECT_EQ(b.ui->CurrentState(), State::Game) << "between the goal and the reward the back key is free";
}

TEST(InterfaceStates, GoingHomeDuringTheFailureNoticeOpensNoOfferOverTheMenu) {
    Booted b;
    ASSERT_TRUE(b.h.StartLevel(0));
    b.h.PlanTaps({0.5f, 1.0f});  // the shot misses
    ASSERT_TRUE(b.h.StepUntil([&] { return Count(b.h, Kind::HealthEnded) > 0; }, 5.0f));
    UI::Game::GameUISection* section = b.ui->GameSection();
    // Enough time for the notice to come up, yet well inside its cycle, so going home interrupts
    // it.
    b.h.StepSeconds(0.6f);
    ASSERT_TRUE(section->LevelFailed()->IsShowing());
    b.h.GoToMainMenu();
    EXPECT_FALSE(section->LevelFailed()->IsShowing()) << "the notice hides at once";
    // Far longer than the rest of the notice's cycle: an offer still waiting behind it would have
    // opened by now.
    b.h.StepSeconds(4.0f);
    EXPECT_EQ(b.ui->CurrentState(), State::MainMenu);
    EXPECT_FALSE(section->HealthEnd()->IsShowing());
    EXPECT_FALSE(b.h.IsShown("HealthEndPopup"));
}

// "Ready? Tap to pass" is up when the level starts and goes with the first pass, not a second later.
TEST(InterfaceStates, TheReadyNoticeGoesWithTheFirstPass) {
    Booted b;
    ASSERT_TRUE(b.h.StartLevel(0));
    engine::GameObject* notice = engine::ui::FindUIObject("LevelStartNotice");
    ASSERT_NE(notice, nullptr);
    auto* group = notice->GetComponent<engine::CanvasGroup>();
    b.h.PlanTaps({0.6f});
    // Stops just short of the tap planned for 0.6 s, so the notice is read while no pass has been
    // made.
    b.h.StepSeconds(0.55f);
    EXPECT_GT(group->alpha(), 0.9f) << "shown as the level starts";
    ASSERT_TRUE(b.h.StepUntil([&] { return Count(b.h, Kind::PassStarted) > 0; }, 2.0f));
    b.h.StepSeconds(0.55f);
    // Without this bound the alpha of 0 below could come from the notice running out by itself and
    // would prove nothing about the pass.
    EXPECT_LT(b.h.LevelElapsed(), 1.5f) << "before the notice's own time is up";
    EXPECT_EQ(group->alpha(), 0.0f);
}

TEST(InterfaceStates, AMissAndATimeOutShowTheNoticeFirstThenTheirOwnOfferWithTheHeaderHidden) {
    for (bool timeOut : {false, true}) {
        // Both ways of losing run in one test, so each gets a new runtime and a newly booted game.
        engine::Runtime rt;
        Booted b;
        ASSERT_TRUE(b.h.StartLevel(0));
        UI::Game::GameUISection* section = b.ui->GameSection();
        if (timeOut) {
            // Only the pass is tapped here. With no shot to decide the level, setting its time to
            // 0 makes the clock the one cause of the loss.
            b.h.PlanTaps({0.5f});
            b.h.StepSeconds(1.0f);
            b.h.Game()->SetLevelTime(0.0f);
        } else {
            b.h.PlanTaps({0.5f, 1.0f});
        }
        ASSERT_TRUE(b.h.StepUntil([&] { return section->LevelFailed()->IsShowing(); }, 5.0f));
        EXPECT_TRUE(b.h.IsShown("HeaderUI"));
        EXPECT_EQ(b.h.TextOf("LevelFailedNotice/Band/Reason"), timeOut ? "Time's up!" : "Missed!");
        // The two getters return different pointer types, so one arm is cast to the shared base to
        // give the conditional a single type.
        UI::Game::ContinueOfferPopup* offer =
            timeOut ? static_cast<UI::Game::ContinueOfferPopup*>(section->LevelTimeEnd())
                    : section->HealthEnd();
        UI::Game::ContinueOfferPopup* other =
            timeOut ? static_cast<UI::Game::ContinueOfferPopup*>(section->HealthEnd())
                    : section->LevelTimeEnd();
        // The offer has to wait for the notice: the first check finds the notice alone, and the
        // ones after the wait find the offer alone.
        EXPECT_FALSE(offer->IsShowing());
        ASSERT_TRUE(b.h.StepUntil([&] { return offer->IsShowing(); }, 4.0f));
        EXPECT_FALSE(section->LevelFailed()->IsShowing());
        EXPECT_FALSE(other->IsShowing());
        EXPECT_FALSE(b.h.IsShown("HeaderUI"));
        EXPECT_EQ(offer->Price(), timeOut ? 50 : 100);
    }
}

TEST(InterfaceStates, TheStopFlagIsClearedWhenALevelLoadsAndWhenItUnloads) {
    Booted b;
    // Set while no level is running, so it can only be the load that clears it; the second Set
    // does the same for the unload.
    GM::StopMoveFlag::Set(true);
    ASSERT_TRUE(b.h.StartLevel(1));
    EXPECT_FALSE(GM::StopMoveFlag::IsSet());
    GM::StopMoveFlag::Set(true);
    b.h.GoToMainMenu();
    EXPECT_FALSE(GM::StopMoveFlag::IsSet());
}

TEST(InterfaceStates, TheHomeButtonClearsTheKeepersStarFlagAndTheBackKeyDoesNot) {
    Booted b;
    ASSERT_TRUE(b.h.StartLevel(0));
    // The flag is static, not part of one keeper, so it outlives the level's objects and needs
    // clearing on purpose.
    Footballers::GoalKeeper::SetIsInstanseStar(true);
    UI::PhysicalBackButton::Press();
    EXPECT_TRUE(Footballers::GoalKeeper::IsInstanseStar());
    ASSERT_TRUE(b.h.StartLevel(0));
    b.h.Step();
    ASSERT_TRUE(b.h.Press("HomeButton"));
    EXPECT_EQ(b.ui->CurrentState(), State::MainMenu);
    EXPECT_FALSE(Footballers::GoalKeeper::IsInstanseStar());
}

TEST(Fader, AFadeOfNoDurationIsAStepAndAKilledFadeNeverCompletes) {
    engine::GameObject* go = engine::GameObject::Create("Fader");
    auto* image = go->AddComponent<engine::Image>();
    auto* fader = go->AddComponent<UI::SceneChangeFader>();
    fader->SetImage(image);
    fader->_fadeOutDuration = 0.0f;
    int done = 0;
    // With a duration of 0 the callback runs inside this call: done is already 1 before any tick.
    fader->LaunchFadeOutSimple([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(fader->FadeValue(), 1.0f);
    EXPECT_TRUE(image->raycastTarget()) << "an opaque fader takes the touches";

    fader->_fadeInDuration = 0.2f;
    int killed = 0, finished = 0;
    fader->LaunchFadeInSimple([&] { ++killed; });
    // Half of the 0.2 s fade, so the value is caught strictly between 1 and 0.
    engine::Runtime::Current().Tick(0.1f);
    const float mid = fader->FadeValue();
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    // Starting a fade ends the one in progress and drops its callback; otherwise a scene change
    // could be completed twice.
    fader->LaunchFadeInSimple([&] { ++finished; });
    engine::Runtime::Current().Tick(0.05f);
    EXPECT_LE(fader->FadeValue(), mid) << "the new fade starts where the killed one left";
    // A full second of ticks, five times the fade's length, gives the dropped callback every
    // chance to fire before it is counted.
    for (int i = 0; i < 20; ++i)
        engine::Runtime::Current().Tick(0.05f);
    EXPECT_EQ(killed, 0);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(fader->FadeValue(), 0.0f);
    EXPECT_FALSE(image->raycastTarget());
}

TEST(LevelTimerBar, FillAlarmAndNoNaNForALevelWithoutDuration) {
    engine::GameObject* go = engine::GameObject::Create("Timer");
    auto* fill = engine::GameObject::Create("Fill", go->transform())->AddComponent<engine::Image>();
    auto* bg = engine::GameObject::Create("Bg", go->transform())->AddComponent<engine::Image>();
    auto* timer = go->AddComponent<UI::Game::LevelTimer>();
    fill->SetColor(engine::Color::green());
    // The background starts fully transparent, so whatever alpha is read later comes from the
    // alarm.
    bg->SetColor(engine::Color(0, 0, 0, 0));
    timer->SetImages(fill, bg, nullptr);

    // 0 divided by 0 would be NaN and would spread into the fill and its colour. A level without a
    // duration shows a full bar instead, whatever time is passed.
    timer->SetTimer(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(timer->FillAmount(), 1.0f);
    EXPECT_FALSE(std::isnan(timer->FillColor().r));
    timer->SetTimer(3.0f, 0.0f);
    EXPECT_FLOAT_EQ(timer->FillAmount(), 1.0f);

    timer->SetTimer(10.0f, 20.0f);
    EXPECT_FLOAT_EQ(timer->FillAmount(), 0.5f);
    EXPECT_FALSE(timer->AlarmStarted());
    timer->SetTimer(5.0f, 20.0f);
    EXPECT_FALSE(timer->AlarmStarted()) << "the alarm starts below its time, not at it";
    timer->SetTimer(4.9f, 20.0f);
    EXPECT_TRUE(timer->AlarmStarted());
    // The background pulses between 0.2 and 0.7.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 180; ++i) {
        engine::Runtime::Current().Tick(1.0f / 60.0f);
        // The first 31 ticks, about half a second, are left out: the alpha is still climbing from
        // 0 then, and lo would record that climb instead of the pulse's lower end.
        if (i > 30) {
            lo = std::min(lo, timer->BackgroundAlpha());
            hi = std::max(hi, timer->BackgroundAlpha());
        }
    }
    EXPECT_NEAR(lo, 0.2f, 0.05f);
    EXPECT_NEAR(hi, 0.7f, 0.05f);
    timer->StopAlarm();
    for (int i = 0; i < 120; ++i)
        engine::Runtime::Current().Tick(1.0f / 60.0f);
    EXPECT_NEAR(timer->BackgroundAlpha(), 0.0f, 1e-3f) << "after the alarm it settles at 0";

    // Inactive, it never toggles the alarm but still shows the time.
    go->SetActive(false);
    // One second left of 20 is far below the alarm's limit, yet only the fill follows: 1 / 20 =
    // 0.05.
    timer->SetTimer(1.0f, 20.0f);
    EXPECT_FALSE(timer->AlarmStarted());
    EXPECT_FLOAT_EQ(timer->FillAmount(), 0.05f);
}

}  // namespace
