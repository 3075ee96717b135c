/*
 * Counts passes completed in a row while the player aims quickly enough, driven by the game
 * manager's events. Aiming raises the stage number and starts the timer, the pass stops it and may
 * start a combo, and completion adds one. Shooting, running out of aiming time or losing the stage
 * ends the combo.
 */
#include "match/ComboManager.h"

#include <algorithm>

#include "match/GameManager.h"

namespace Combo {

void ComboManager::Awake() {
    if (GM::GameManager* gm = GM::GameManager::Instance()) Bind(gm);
}

void ComboManager::Bind(GM::GameManager* gm) {
    // Binding twice would handle each event twice and count passes double.
    if (!gm || _bound) return;
    _bound = true;
    gm->PassAimingStarted.Add(this, [this] { OnPassAimingStarted(); });
    gm->PassStarted.Add(this, [this](bool withAiming) { OnPassStarted(withAiming); });
    gm->PassCompleted.Add(this, [this](float quality) { OnPassCompleted(quality); });
    gm->ShootAimingStarted.Add(this, [this] { OnShootAimingStarted(); });
    gm->ShootStarted.Add(this, [this](bool withAiming) { OnShootStarted(withAiming); });
    gm->ShootCompleted.Add(this, [this] { OnShootCompleted(); });
    gm->LevelLoaded.Add(this, [this] { OnLevelLoaded(); });
    gm->HealthEnded.Add(this, [this](std::int64_t index) { OnHealthEnded(index); });
    gm->LevelTimeEnded.Add(this, [this](std::int64_t index) { OnLevelTimeEnded(index); });
}

void ComboManager::StartTimer() {
    _comboTimerIsActive = true;
}

// ComboTimerFinished is raised even if the timer was not running.
void ComboManager::StopTimer() {
    _comboTimerIsActive = false;
    ComboTimerFinished.Invoke();
}

void ComboManager::StartPreparationTimer() {
    _preparationTimer = 0.0f;
    _preparationTimerIsActive = true;
}

void ComboManager::StopPreparationTimer() {
    _preparationTimerIsActive = false;
}

void ComboManager::ChangeComboTimer(float newValue) {
    _comboTimer = newValue;
    // With a maximum of 2 seconds, 0.5 seconds gives 0.25. A maximum of zero counts as used up.
    const float progress = _maxAimingTime > 0.0f ? std::clamp(newValue / _maxAimingTime, 0.0f, 1.0f) : 1.0f;
    ComboTimerRunning.Invoke(progress);
}

void ComboManager::CheckCombo() {
    if (ComboIsAllowed() && !_comboIsRunning) StartCombo();
}

void ComboManager::StartCombo() {
    _comboNumber = 0;
    _comboIsRunning = true;
    ComboStarted.Invoke();
}

void ComboManager::IncrementCombo() {
    _comboNumber += 1;
    ComboIncremented.Invoke(_comboNumber);
}

void ComboManager::FinishCombo(bool stageRestart) {
    _comboIsRunning = false;
    // Raised before the count is cleared, and not for a combo without increments.
    if (_comboNumber > 0) ComboFinished.Invoke(_comboNumber);
    StopTimer();
    // The next aiming adds one, so it is stage 1 after a restart and stage 2 otherwise.
    _stageNumber = stageRestart ? 0 : 1;
    _comboNumber = 0;
}

// Like FinishCombo, but without raising ComboFinished.
void ComboManager::ResetCombo(bool stageRestart) {
    _comboIsRunning = false;
    StopTimer();
    _stageNumber = stageRestart ? 0 : 1;
    _comboNumber = 0;
}

void ComboManager::OnLevelLoaded() {
    StopTimer();
    _comboIsRunning = false;
    _stageNumber = 0;
    _comboNumber = 0;
}

void ComboManager::OnPassAimingStarted() {
    _stageNumber += 1;
    if (ComboIsAllowed()) {
        ChangeComboTimer(0.0f);
        StartTimer();
    }
}

void ComboManager::OnPassStarted(bool withAiming) {
    // A pass without aiming still has to count as a stage, so the aiming step is made up here.
    if (!withAiming) OnPassAimingStarted();
    StopTimer();
    CheckCombo();
}

void ComboManager::OnPassCompleted(float) {
    StartPreparationTimer();
    if (_comboIsRunning) IncrementCombo();
}

void ComboManager::OnShootAimingStarted() {
    FinishCombo(false);
}

void ComboManager::OnShootStarted(bool) {
    FinishCombo(false);
}

void ComboManager::OnShootCompleted() {
    StartPreparationTimer();
    // Counted before the finish, so ComboFinished carries the shot too.
    if (_comboIsRunning) IncrementCombo();
    FinishCombo(false);
}

void ComboManager::OnHealthEnded(std::int64_t) {
    FinishCombo(true);
}

void ComboManager::OnLevelTimeEnded(std::int64_t) {
    FinishCombo(true);
}

void ComboManager::OnSystemUpdate(float deltaTime) {
    bool held = false;
    // The aiming timer waits until the preparation time is over. The frame that crosses the limit
    // is no longer held and adds its whole delta.
    if (_preparationTimerIsActive) {
        _preparationTimer += deltaTime;
        if (_preparationTimer > _minPreparationTime)
            StopPreparationTimer();
        else
            held = true;
    }
    if (_comboTimerIsActive && ComboIsAllowed() && !held) {
        ChangeComboTimer(_comboTimer + deltaTime);
        if (_comboTimer > _maxAimingTime) FinishCombo(false);
    }
}

}  // namespace Combo
