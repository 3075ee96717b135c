/*
 * Drives the guided level as one routine that polls flags set by callbacks: a level click, aiming
 * for a pass or a shot, a goal, going home. It moves from the map step to the level step, where
 * each aiming signal it takes leads to Freeze, which waits, stops time, shows the mask and holds
 * until a tap. Going home leads back to the map step, while a goal or a level without stages ends
 * in Finish, which lifts the restrictions. The running and skipped flags and the instance sit in
 * the runtime's state, shared by the static methods.
 */
#include "meta/tutorial/TutorialManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routines.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "match/Attacker.h"
#include "match/ClickableArea.h"
#include "match/Footballer.h"
#include "match/GameManager.h"
#include "match/Goal.h"
#include "meta/dailybonus/DailyBonusManager.h"
#include "meta/tutorial/MaskHole.h"
#include "meta/tutorial/TapBlocker.h"
#include "meta/tutorial/TutorialHand.h"
#include "profile/PlayerProfile.h"
#include "ui/GameUIManager.h"
#include "ui/UIBridge.h"
#include "ui/scrolls/LevelCellView.h"
#include "ui/scrolls/LevelScrollManager.h"

namespace Tutorial {

namespace {
struct TutorialState {
    bool running = false;
    bool skipped = false;
    engine::Ref<TutorialManager> instance;
};
// Looked up on each call, so the static methods follow whichever runtime is current.
TutorialState& S() {
    return engine::Runtime::Current().State<TutorialState>();
}

// The body of a footballer, about a metre above his feet.
constexpr engine::Vector3 kBodyLift{0.0f, 1.0f, 0.0f};
constexpr engine::Vector3 kGoalLift{0.0f, 1.2f, 0.0f};

void Show(const engine::Ref<engine::GameObject>& go, bool value) {
    if (engine::GameObject* g = go.get()) g->SetActive(value);
}

// An index outside the list takes the nearest end: with three entries, 5 gives the last and -1 the
// first. An empty list gives back a reference to `fallback` itself, so a temporary passed there
// must be used within the same expression.
template <class T>
const T& Entry(const std::vector<T>& list, int i, const T& fallback) {
    if (list.empty()) return fallback;
    return list[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(list.size()) - 1))];
}
}  // namespace

bool TutorialManager::Running() {
    return S().running;
}

void TutorialManager::SetRunning(bool value) {
    S().running = value;
}

TutorialManager* TutorialManager::Instance() {
    return S().instance.get();
}

void TutorialManager::SkipForThisRun(bool skip) {
    S().skipped = skip;
}

bool TutorialManager::TutorialShouldStarted() {
    if (S().skipped) return false;
    return !PlayerControl::PlayerProfile::GetBoolValue("TutorialCompleted");
}

void TutorialManager::Awake() {
    S().instance = this;
}

void TutorialManager::OnEnable() {
    if (UI::GameUIManager* ui = UI::GameUIManager::Instance())
        _levelClickConnection = ui->MainMenu_LevelButtonClick.Add(
            [this](std::shared_ptr<const Configs::LevelConfig> level, std::int64_t index) {
                OnMainMenu_LevelButtonClick(level, index);
            });
}

void TutorialManager::OnDisable() {
    _levelClickConnection.Disconnect();
}

void TutorialManager::OnDestroy() {
    _levelClickConnection.Disconnect();
    // The time scale is global and would stay at zero after this component is gone.
    if (_paused) UnpauseTime();
    // If another manager has taken the slot in its own Awake, its state is left alone.
    if (S().instance.get() == this) {
        S().instance = nullptr;
        SetRunning(false);
    }
}

void TutorialManager::Start() {
    // Covers an interface that did not exist yet at OnEnable; the check keeps one click from being
    // handled twice.
    if (!_levelClickConnection.connected()) OnEnable();
    SubscribeToMatch();
    _homeSub = UI::GameUIManager::MainMenuClick().Subscribe([this] { _wentHome = true; });
    _homeSub.AddTo(this);
    // Overlays are put away before the check below, so they are also hidden when no tutorial is
    // due.
    AllowAllTaps();
    ActivateMainMenuMask(false);
    HideInGame();
    if (!TutorialShouldStarted()) return;
    // Before anything else starts: the daily bonus must not open over the first level's map.
    SetRunning(true);
    if (auto* bonus = _pars.DailyBonusManager.get()) bonus->AllowDailyBonus(false);
    _flow = engine::Routines::Start(this, TutorialFlow());
}

// Subscribed for the whole flow, before any level starts, so that a passer ready in the very frame
// its level loads is not missed.
void TutorialManager::SubscribeToMatch() {
    GM::GameManager* gm = GM::GameManager::Instance();
    // Called from Start and again from the flow. The second call catches a match manager that was
    // not there the first time, and the comparison keeps the handlers from being added twice to
    // the same one.
    if (!gm || _matchSubscribed.get() == gm) return;
    _matchSubscribed = gm;
    gm->PassAimingStarted.Add(this, [this] { _passAiming = true; });
    gm->ShootAimingStarted.Add(this, [this] { _shotAiming = true; });
    gm->GoalScored.Add(this, [this] { _goal = true; });
}

void TutorialManager::OnMainMenu_LevelButtonClick(
    const std::shared_ptr<const Configs::LevelConfig>& levelConfig, std::int64_t) {
    // A null config counts as zero stages, which makes the flow finish without teaching.
    _levelGameFlowStagesCount = levelConfig ? static_cast<int>(levelConfig->GameFlowStagesData.size()) : 0;
    _levelClicked = true;
}

engine::Routine TutorialManager::TutorialFlow() {
    // The map receives its levels in the first frame.
    co_await engine::NextFrame{};
    SubscribeToMatch();
    for (;;) {
        // Cleared on each return to the map, so a signal left from the abandoned level cannot
        // cause a freeze in the next one.
        _levelClicked = _passAiming = _shotAiming = _goal = _wentHome = false;
        _step = Step::MainMenu;
        ShowMainMenuStep();
        while (!_levelClicked)
            co_await engine::NextFrame{};
        LeaveMainMenuStep();
        _step = Step::Level;
        if (_levelGameFlowStagesCount <= 0) {
            engine::Log::Error("TutorialManager: _levelGameFlowStagesCount = " +
                               std::to_string(_levelGameFlowStagesCount));
            // Nothing to teach here: every tap is given back rather than left blocked.
            Finish(false);
            co_return;
        }
        for (;;) {
            while (!_passAiming && !_shotAiming && !_goal && !_wentHome)
                co_await engine::NextFrame{};
            // Home and goal are tested before the aiming flags, so they win when several were
            // raised in the same frame.
            if (_wentHome) break;
            if (_goal) {
                Finish(true);
                co_return;
            }
            GM::GameManager* gm = GM::GameManager::Instance();
            if (_passAiming) {
                _passAiming = false;
                // The match's own stage: a replayed stage or a restarted level is taught again.
                const int stage = gm ? std::max(0, gm->GameFlowCurrentStageIdx()) : 0;
                // With two durations listed, stage 3 uses the second one; with none the wait is 0
                // and the freeze comes as soon as the game is running.
                co_await Freeze(false, Entry(_pars.PassZonesDisplayDurations, stage, 0.0f),
                                Entry(_pars.TutorialHandAnchoredPositions, stage, engine::Vector2{}));
            } else {
                _shotAiming = false;
                co_await Freeze(true, _pars.ShotArrowDisplayDuration, _pars.ShotHandAnchoredPosition);
            }
        }
        // Home in the middle of it: everything is released and the map is shown again.
        HideInGame();
        // The blocker is still up from leaving the map or from the last freeze, and the first
        // level's button has to be pressed again.
        AllowAllTaps();
        UnpauseTime();
    }
}

// Nothing is shown until the wait is over, so an interruption there can simply return. The flag
// that caused it stays set for TutorialFlow: a new passer during the wait, for example, starts a
// fresh count.
engine::Routine TutorialManager::Freeze(bool shot, float displayDuration, engine::Vector2 handPosition) {
    auto interrupted = [this] { return _wentHome || _goal || _passAiming || _shotAiming; };
    auto running = [] {
        GM::GameManager* gm = GM::GameManager::Instance();
        return gm && gm->CurrentState() == GM::GameManager::State::GameRunning;
    };
    // The game runs on for the set time (a lost stage's offers hold the count), then stops.
    float left = displayDuration;
    // Only frames in the running state use up the time: of 1.5 s, 1 s of play, a long offer and
    // 0.5 s more of play make the full wait. Even with nothing left, the freeze holds off until
    // the game is running.
    while (left > 0.0f || !running()) {
        co_await engine::NextFrame{};
        if (interrupted()) co_return;
        if (running()) left -= engine::Time::deltaTime();
    }
    _step = Step::Frozen;
    PauseTime();
    Show(shot ? _pars.ShotTip : _pars.PassTip, true);
    if (auto* hand = _pars.Hand.get()) hand->Activate(handPosition);
    if (shot)
        ActivateGameFlowStageShotOnGoalMasks();
    else
        ActivateGameFlowStageMasks();
    _tapDone = false;
    ForbidTaps([this] {
        // The press reaches the match exactly as the player's own would.
        if (UI::ClickableArea* area = _pars.ClickableArea.get()) {
            engine::PointerEventData data;
            area->ImitatePointerDown(&data);
        }
        _tapDone = true;
    });
    // Waits by frames, not seconds, because the time scale is zero here. Only the tap or going
    // home ends it.
    while (!_tapDone && !_wentHome)
        co_await engine::NextFrame{};
    Show(_pars.PassTip, false);
    Show(_pars.ShotTip, false);
    if (auto* hand = _pars.Hand.get()) hand->Deactivate();
    DeactivateGameFlowStageMasks();
    DeactivateGameFlowStageShotOnGoalMasks();
    Show(_pars.InGameMask, false);
    UnpauseTime();
    // Replaces the press action with none, so taps between freezes are swallowed and cannot send
    // another press to the match.
    ForbidTaps(nullptr);
    _step = Step::Level;
}

// The strip is put at its start and then locked in two ways, its jumps and its ScrollRect;
// LeaveMainMenuStep and Finish both undo the two locks.
void TutorialManager::ShowMainMenuStep() {
    ActivateMainMenuMask(true);
    Show(_pars.StartLevelTip, true);
    if (auto* scroll = _pars.Scroll.get()) {
        scroll->JumpTo(0);
        scroll->AllowJump(false);
        if (auto* rect = scroll->gameObject()->GetComponent<engine::ScrollRect>()) rect->SetEnabled(false);
    }
    // Comes before the hand, whose position is taken from the hole: a hole at (100, -50) and an
    // offset of (20, -30) put the hand at (120, -80). Without a hole the offset alone is the
    // position.
    PlaceMenuHole();
    if (auto* hand = _pars.MenuHand.get()) {
        engine::Vector2 at = _pars.MainMenuHandAnchoredPosition;
        if (auto* hole = _pars.MainMenuMaskHole.get())
            if (auto* rt = hole->_rTr.get()) at = rt->anchoredPosition() + _pars.MainMenuHandAnchoredPosition;
        hand->Activate(at);
    }
}

void TutorialManager::LeaveMainMenuStep() {
    Show(_pars.StartLevelTip, false);
    if (auto* scroll = _pars.Scroll.get()) {
        scroll->AllowJump(true);
        if (auto* rect = scroll->gameObject()->GetComponent<engine::ScrollRect>()) rect->SetEnabled(true);
    }
    if (auto* hand = _pars.MenuHand.get()) hand->Deactivate();
    UI::Bridge::ClearBackKey();
    ActivateMainMenuMask(false);
    // From the level click until the first freeze, taps do nothing.
    ForbidTaps(nullptr);
}

// Placing the hole and the hand again each frame of the map step keeps them on the cell if it
// moves.
void TutorialManager::LateUpdate() {
    if (_step != Step::MainMenu) return;
    PlaceMenuHole();
    auto* hand = _pars.MenuHand.get();
    auto* hole = _pars.MainMenuMaskHole.get();
    if (hand && hole && hole->_rTr.get())
        hand->MoveTo(hole->_rTr->anchoredPosition() + _pars.MainMenuHandAnchoredPosition);
}

// The hole follows the first level's cell, wherever the strip has put it.
void TutorialManager::PlaceMenuHole() {
    MaskHole* hole = _pars.MainMenuMaskHole.get();
    UI::Scrolls::LevelScrollManager* scroll = _pars.Scroll.get();
    if (!hole || !scroll || !scroll->Content()) return;
    std::vector<UI::Scrolls::LevelCellView*> cells;
    scroll->Content()->gameObject()->GetComponentsInChildren<UI::Scrolls::LevelCellView>(cells);
    for (UI::Scrolls::LevelCellView* cell : cells) {
        engine::Button* b = cell->_btn.get();
        engine::RectTransform* rt = cell->_rt.get();
        // The cell is found by its button's object name, so renaming that object would leave the
        // hole where it was.
        if (!b || !rt || b->gameObject()->name() != "LevelButton_1") continue;
        engine::Canvas* canvas = engine::RectTransformUtility::RootCanvasOf(*rt);
        engine::Vector2 screen;
        if (canvas &&
            engine::RectTransformUtility::WorldToScreenPoint(*canvas, rt->transform()->position(), screen))
            // Over the medal and the play button under it.
            hole->LinkToScreenPoint(screen, {0, 70});
        return;
    }
}

void TutorialManager::ActivateMainMenuMask(bool value) {
    Show(_pars.MainMenuMask, value);
}

// The holes are placed once per freeze, which is enough while time is stopped. If the match, a
// hole or a player is missing, the mask stays off and the freeze goes on with its tip and hand.
void TutorialManager::ActivateGameFlowStageMasks() {
    GM::GameManager* gm = GM::GameManager::Instance();
    MaskHole* h1 = _pars.Footballer1MaskHole.get();
    MaskHole* h2 = _pars.Footballer2MaskHole.get();
    if (!gm || !h1 || !h2) return;
    Footballers::Attacker* passer = gm->CurrentAttacker();
    Footballers::Footballer* receiver = gm->NextFootballer();
    if (!passer || !receiver) return;
    const engine::Vector3 a = passer->transform()->position(), b = receiver->transform()->position();
    h1->LinkTo(a + kBodyLift, _pars.Footballer1MaskHoleShift);
    h2->LinkTo(b + kBodyLift, _pars.Footballer2MaskHoleShift);
    // The shape is unflipped when the passer has the larger x: passer at 3 and receiver at -2
    // leave it as it is, while the reverse, or equal values, flip it.
    const bool flip = !(a.x > b.x);
    h1->FlipHorizontal(flip);
    h2->FlipHorizontal(flip);
    Show(_pars.InGameMask, true);
    h1->SetShown(true);
    h2->SetShown(true);
}

void TutorialManager::ActivateGameFlowStageShotOnGoalMasks() {
    GM::GameManager* gm = GM::GameManager::Instance();
    MaskHole* h1 = _pars.Footballer1MaskHole.get();
    MaskHole* goalHole = _pars.GoalMaskHole.get();
    if (!gm || !h1 || !goalHole) return;
    Footballers::Attacker* shooter = gm->CurrentAttacker();
    if (!shooter) return;
    const engine::Vector3 a = shooter->transform()->position();
    h1->LinkTo(a + kBodyLift, _pars.Footballer1MaskHoleShift);
    if (Goaling::Goal* goal = gm->Goal())
        goalHole->LinkTo(goal->transform()->position() + kGoalLift, _pars.GoalMaskHoleShift);
    // Judged from world x = 0, not from the goal's position: a shooter at 2 keeps the shape, one
    // at -2 or exactly 0 flips it.
    const bool flip = !(a.x > 0.0f);
    h1->FlipHorizontal(flip);
    goalHole->FlipHorizontal(flip);
    Show(_pars.InGameMask, true);
    h1->SetShown(true);
    goalHole->SetShown(true);
}

void TutorialManager::DeactivateGameFlowStageMasks() {
    if (auto* h = _pars.Footballer1MaskHole.get()) h->SetShown(false);
    if (auto* h = _pars.Footballer2MaskHole.get()) h->SetShown(false);
}

// The first footballer's hole is shared with the pass masks. Callers run both methods, so they
// need not know which kind of freeze was up.
void TutorialManager::DeactivateGameFlowStageShotOnGoalMasks() {
    if (auto* h = _pars.Footballer1MaskHole.get()) h->SetShown(false);
    if (auto* h = _pars.GoalMaskHole.get()) h->SetShown(false);
}

void TutorialManager::HideInGame() {
    Show(_pars.PassTip, false);
    Show(_pars.ShotTip, false);
    if (auto* hand = _pars.Hand.get()) hand->Deactivate();
    DeactivateGameFlowStageMasks();
    DeactivateGameFlowStageShotOnGoalMasks();
    Show(_pars.InGameMask, false);
}

// An empty function still raises the blocker; it takes AllowAllTaps to lower it.
void TutorialManager::ForbidTaps(std::function<void()> specificOnClickAction) {
    if (auto* blocker = _pars.InGameTapBlocker.get()) blocker->Activate(std::move(specificOnClickAction));
}

void TutorialManager::AllowAllTaps() {
    if (auto* blocker = _pars.InGameTapBlocker.get()) blocker->Deactivate();
}

void TutorialManager::PauseTime() {
    _paused = true;
    engine::Time::SetTimeScale(0.0f);
}

void TutorialManager::UnpauseTime() {
    // Makes the call harmless when this manager has not paused, so a time scale set elsewhere is
    // not overwritten. After a pause the scale becomes 1, not the value it had before.
    if (!_paused) return;
    _paused = false;
    engine::Time::SetTimeScale(1.0f);
}

void TutorialManager::CompleteTutorial() {
    PlayerControl::PlayerProfile::SetBoolValue("TutorialCompleted", true);
}

// Can be reached from the level step with or without a freeze behind it, so it releases map and
// match parts alike, even those already released. With `completed` false the profile is not
// marked, so the tutorial is still due at a later Start.
void TutorialManager::Finish(bool completed) {
    HideInGame();
    Show(_pars.StartLevelTip, false);
    if (auto* hand = _pars.MenuHand.get()) hand->Deactivate();
    ActivateMainMenuMask(false);
    if (auto* scroll = _pars.Scroll.get()) {
        scroll->AllowJump(true);
        if (auto* rect = scroll->gameObject()->GetComponent<engine::ScrollRect>()) rect->SetEnabled(true);
    }
    AllowAllTaps();
    UnpauseTime();
    if (auto* bonus = _pars.DailyBonusManager.get()) bonus->AllowDailyBonus(true);
    SetRunning(false);
    if (completed) CompleteTutorial();
    _step = Step::Done;
}

}  // namespace Tutorial
