/*
 * Turns match events into calls on the in-game widgets and popups. SetParts stores the widgets,
 * Start subscribes, and from then on the handlers look up their widget when an event arrives and
 * skip it if the reference is empty. A level load resets the screen, a goal raises the blocker,
 * and level completion lowers it again and shows the reward popup. Lost health and lost time share
 * one failure routine. SetParts has to come before Start, because Subscribe also initialises the
 * combo panel and the goal notice.
 */
#include "ui/game/GameUISection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Routines.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Text.h"
#include "localization/Locale.h"
#include "match/ClickableArea.h"
#include "match/ComboManager.h"
#include "match/GameManager.h"
#include "match/GoalKeeper.h"
#include "match/ScoreManager.h"
#include "ui/GameUIManager.h"
#include "ui/PhysicalBackButton.h"
#include "ui/RewardPopupSlot.h"
#include "ui/game/ComboPanel.h"
#include "ui/game/ContinueOfferPopup.h"
#include "ui/game/HeaderStars.h"
#include "ui/game/LevelGoalPopUp.h"
#include "ui/game/LevelTimer.h"
#include "ui/game/TimedNotice.h"

namespace UI::Game {

// Replaces the whole set at once: a part left null in p clears the reference held before it.
void GameUISection::SetParts(const Parts& p) {
    _clickableArea = p.ClickableArea;
    _headerUI = p.HeaderUI;
    _score = p.Score;
    _levelTimer = p.Timer;
    _rewardPopup = p.RewardPopup;
    _healthEndPopup = p.HealthEnd;
    _levelTimeEndPopup = p.LevelTimeEnd;
    _levelStartPopUp = p.LevelStart;
    _levelFailedPopUp = p.LevelFailed;
    _levelGoalPopUp = p.LevelGoal;
    _comboPanel = p.Combo;
    _starsScale = p.Stars;
    _blocker = p.Blocker;
    _levelCaption = p.LevelCaption;
}

// Swaps this one popup and leaves the other parts alone. It works after Start too, since the
// handlers read _rewardPopup when the event fires rather than when they subscribe.
void GameUISection::SetRewardPopup(RewardPopupSlot* popup) {
    _rewardPopup = popup;
}

// Like the getters below, this gives null when the part was not set, so callers have to check.
UI::ClickableArea* GameUISection::ClickableArea() const {
    return _clickableArea.get();
}
RewardPopupSlot* GameUISection::RewardPopup() const {
    return _rewardPopup.get();
}
HealthEndPopup* GameUISection::HealthEnd() const {
    return _healthEndPopup.get();
}
LevelTimeEndPopup* GameUISection::LevelTimeEnd() const {
    return _levelTimeEndPopup.get();
}
LevelFailedPopUp* GameUISection::LevelFailed() const {
    return _levelFailedPopUp.get();
}
ComboPanel* GameUISection::Combo() const {
    return _comboPanel.get();
}
LevelTimer* GameUISection::Timer() const {
    return _levelTimer.get();
}

void GameUISection::Start() {
    Subscribe();
}

void GameUISection::Subscribe() {
    // A second pass would register the handlers again and play the score and combo effects twice.
    // The flag goes up before the managers are looked up, so they have to exist by the time Start
    // runs.
    if (_subscribed) return;
    _subscribed = true;
    _levelCompleted = GM::GameManager::LevelCompleted().Subscribe(
        [this](const GM::LevelCompleteData& data) { OnLevelCompleted(data); });
    _levelCompleted.AddTo(this);

    if (GM::GameManager* gm = GM::GameManager::Instance()) {
        gm->HealthEnded.Add(this, [this](std::int64_t level) { OnHealthEnded(level); });
        // Passes the time on as it comes; LevelTimer itself drops repeated values and decides when
        // the alarm starts.
        gm->LevelTimeChanged.Add(this, [this](float left, float duration) {
            if (LevelTimer* t = _levelTimer.get()) t->SetTimer(left, duration);
        });
        gm->LevelTimeEnded.Add(this, [this](std::int64_t level) { OnTimeEnded(level); });
        // A pause stops the alarm pulse, as no time runs out meanwhile. Running again brings back
        // the header, which the failure routine hides when it reaches the offer.
        gm->OnStateChanged.Add(this, [this](GM::GameManager::State state) {
            if (state == GM::GameManager::State::GamePause) {
                if (LevelTimer* t = _levelTimer.get()) t->StopAlarm();
            } else if (state == GM::GameManager::State::GameRunning) {
                ToggleHeaderUI(true);
            }
        });
        gm->StarCollected.Add(this, [this](std::int64_t amount) {
            if (HeaderStars* s = _starsScale.get()) s->SetActiveStarsAmount(amount);
        });
        // Both star events carry an amount that is used as the new total, not as a step, so one
        // call serves gain and loss. The discarded star itself is not needed.
        gm->StarDiscarded.Add(this, [this](Stars::Star*, std::int64_t amount) {
            if (HeaderStars* s = _starsScale.get()) s->SetActiveStarsAmount(amount);
        });
        gm->LevelLoaded.Add(this, [this] {
            // A level started from anywhere (the map, next, retry, a test) leaves nothing of the
            // attempt before on screen to cover the pitch.
            if (RewardPopupSlot* r = _rewardPopup.get(); r && r->IsShowing()) r->Hide();
            if (HealthEndPopup* o = _healthEndPopup.get(); o && o->IsShowing()) o->Hide();
            if (LevelTimeEndPopup* o = _levelTimeEndPopup.get(); o && o->IsShowing()) o->Hide();
            // A failure routine still waiting on its notice belongs to the previous attempt; left
            // running, it could go on to act on the new level.
            _failureRoutine.Stop();
            ToggleHeaderUI(true);
            if (LevelStartPopUp* p = _levelStartPopUp.get()) p->Init();
            if (ComboPanel* c = _comboPanel.get()) c->ResetToInitial();
            if (HeaderStars* s = _starsScale.get()) s->SetActiveStarsAmount(0);
            // Also covers a level that is loaded after a goal without OnLevelCompleted having
            // lowered the blocker.
            if (engine::GameObject* b = _blocker.get()) b->SetActive(false);
            if (engine::Text* t = _levelCaption.get())
                if (GM::GameManager* g = GM::GameManager::Instance())
                    Localization::Locale::BindMultikey(
                        t, "level|$ " + std::to_string(g->CurrentLevelIndex() + 1) + "$", '|');
        });
        // "Ready? Tap to pass" goes with the first kick rather than staying over the play.
        gm->PassStarted.Add(this, [this](bool) {
            if (LevelStartPopUp* p = _levelStartPopUp.get()) p->Dismiss();
        });
        // The blocker raised here stays up until OnLevelCompleted or the next LevelLoaded lowers
        // it.
        gm->GoalScored.Add(this, [this] {
            PhysicalBackButton::ResetBackButtonCallback();
            if (engine::GameObject* b = _blocker.get()) b->SetActive(true);
            if (LevelGoalPopUp* p = _levelGoalPopUp.get()) p->Show();
        });
        if (GM::ScoreManager* score = gm->ScoreManager()) {
            // A change pops the number, more strongly for a combo, while a reset below goes
            // through Init and sets it without any effect.
            score->MainScoreChanged.Add(this, [this](int value, bool fromCombo) {
                if (ScoreCounter* s = _score.get()) s->PlayNumberEffect(value, fromCombo);
            });
            score->MainScoreReset.Add(this, [this](int value) {
                if (ScoreCounter* s = _score.get()) s->Init(value);
            });
        }
        // The combo manager is searched for once, here, so one created later would not reach the
        // panel.
        if (auto* combo = engine::Runtime::Current().FindObjectOfType<Combo::ComboManager>()) {
            combo->ComboStarted.Add(this, [this] {
                if (ComboPanel* c = _comboPanel.get()) c->StartCombo();
            });
            combo->ComboIncremented.Add(this, [this](int n) {
                if (ComboPanel* c = _comboPanel.get()) c->IncrementCombo(n);
            });
            combo->ComboFinished.Add(this, [this](int) {
                if (ComboPanel* c = _comboPanel.get()) c->FinishCombo();
            });
            combo->ComboTimerRunning.Add(this, [this](float progress) {
                if (ComboPanel* c = _comboPanel.get()) c->ChangeComboTimer(progress);
            });
            combo->ComboTimerFinished.Add(this, [this] {
                if (ComboPanel* c = _comboPanel.get()) c->LaunchFinishTimerEffect();
            });
        }
    }
    // These run even without a GameManager, so the goal notice starts out inactive either way.
    if (ComboPanel* c = _comboPanel.get()) c->Init();
    if (LevelGoalPopUp* p = _levelGoalPopUp.get()) p->Init();
}

void GameUISection::OnDestroy() {}

// The popup gets its data before it is shown, so it never appears with the previous level's
// result. The header is hidden even when there is no popup.
void GameUISection::OnLevelCompleted(const GM::LevelCompleteData& data) {
    if (RewardPopupSlot* popup = _rewardPopup.get()) {
        popup->SetData(data);
        popup->Show();
    }
    if (engine::GameObject* b = _blocker.get()) b->SetActive(false);
    ToggleHeaderUI(false);
}

void GameUISection::OnHealthEnded(std::int64_t levelNumber) {
    StartFailure(levelNumber, true);
}

// Takes the same path as lost health, with isMissed false choosing the time offer. The alarm is
// stopped so the bar does not keep pulsing behind the notice.
void GameUISection::OnTimeEnded(std::int64_t levelNumber) {
    StartFailure(levelNumber, false);
    if (LevelTimer* t = _levelTimer.get()) t->StopAlarm();
}

// At most one failure routine is kept: if health and time run out close together, the later call
// replaces the earlier one and a single offer follows.
void GameUISection::StartFailure(std::int64_t levelNumber, bool isMissed) {
    _failureRoutine.Stop();
    _failureRoutine = engine::Routines::Start(this, WaitForFouldPopUpShowingEndCor(levelNumber, isMissed));
}

// Shows the short notice, waits frame by frame until it is no longer showing, then shows the offer
// that matches the cause. Without a notice the wait is skipped and the checks follow directly.
engine::Routine GameUISection::WaitForFouldPopUpShowingEndCor(std::int64_t levelNumber, bool isMissed) {
    LevelFailedPopUp* notice = _levelFailedPopUp.get();
    if (notice) {
        notice->Init(isMissed);
        notice->SetIsShowing(true);
    }
    // The wait spans many frames, in which the notice may be destroyed, so it is held by a Ref and
    // looked up again on each pass; a lost notice ends the wait.
    engine::Ref<LevelFailedPopUp> ref = notice;
    while (ref.get() && ref->IsShowing())
        co_await engine::NextFrame{};
    // Gone home meanwhile: no offer over the main menu.
    GameUIManager* ui = GameUIManager::Instance();
    if (ui && ui->CurrentState() != GameUIManager::State::Game) co_return;
    // The offer makes sense only while the match is still paused by the failure. If it has moved
    // on to another state during the wait, the routine ends and leaves the header as it is.
    if (GM::GameManager* gm = GM::GameManager::Instance())
        if (gm->CurrentState() != GM::GameManager::State::GamePause) co_return;
    // The two popups are different types, so both are cast to their shared base to give the
    // conditional one type. A null pointer stays null through the cast and is caught below.
    ContinueOfferPopup* offer = isMissed ? static_cast<ContinueOfferPopup*>(_healthEndPopup.get())
                                         : static_cast<ContinueOfferPopup*>(_levelTimeEndPopup.get());
    if (offer) {
        offer->Init(levelNumber);
        offer->Show();
    }
    ToggleHeaderUI(false);
}

void GameUISection::GoToMainMenu() {
    if (GameUIManager* ui = GameUIManager::Instance()) ui->MainMenuButtonClicked();
    // The flag is static on GoalKeeper and so outlives this screen; it is cleared even when there
    // is no UI manager.
    Footballers::GoalKeeper::SetIsInstanseStar(false);
}

void GameUISection::ActivatePrevStage() {
    if (GM::GameManager* gm = GM::GameManager::Instance()) gm->ActivatePrevGameFlowStage();
}

void GameUISection::ActivateNextStage() {
    if (GM::GameManager* gm = GM::GameManager::Instance()) gm->ActivateNextGameFlowStage();
}

// Shown on level load and when the game runs, hidden on level completion and once the failure
// routine reaches its offer.
void GameUISection::ToggleHeaderUI(bool enable) {
    if (engine::GameObject* h = _headerUI.get()) h->SetActive(enable);
}

}  // namespace UI::Game
