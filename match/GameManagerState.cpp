// The match state, the level time, health, the goal's completion countdown and the continues.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "match/Attacker.h"
#include "match/Ball.h"
#include "match/GameCamera.h"
#include "match/GameManager.h"
#include "match/GoalEffect.h"
#include "pitch/SoundsManager.h"
#include "profile/PlayerProfile.h"
#include "services/Settings.h"
#include "services/SettingsConst.h"
#include "services/TrackingLevelCompletedReason.h"

namespace GM {

using Integration::TrackingLevelCompletedReason;

namespace {

// The settings' own defaults, for a match running without the settings service.
constexpr std::int64_t kDefaultRetryPrice = 100;
constexpr std::int64_t kDefaultRetryTimePrice = 50;

// The settings published now: the ones seen at creation may have been replaced since.
std::int64_t SettingLong(const char* key, std::int64_t fallback) {
    RuntimeSettings::GameSettings* settings = RuntimeSettings::Settings::GameSettings();
    // The fallback stands in for a missing service only. When settings exist, their value for the
    // key is used as it comes.
    return settings ? settings->GetLong(key) : fallback;
}

void SetLevelCurrent(std::int64_t levelIndex) {
    if (auto* profile = PlayerControl::PlayerProfile::Instance())
        profile->SetLevelCurrent(static_cast<std::int32_t>(levelIndex));
}

}  // namespace

// The field is written before the event, so a handler that asks for CurrentState() already gets
// the new state.
void GameManager::SetState(State state) {
    // The interface points the back key at the home button or clears it on this event.
    _state = state;
    OnStateChanged.Invoke(state);
}

// The two timers are independent. A scored shot leaves GameRunning, which freezes the level time,
// while the countdown goes on: with a delay of 2 and frames of 0.5, LevelComplete runs on the
// fourth frame.
void GameManager::OnSystemUpdate(float deltaTime) {
    if (_userActionPerformed && _state == State::GameRunning) SetLevelTime(_levelTime - deltaTime);
    if (_stageComplete) {
        _stageCompleteTimer -= deltaTime;
        if (_stageCompleteTimer <= 0.0f) {
            // Cleared before the call so that the win is reported once and a countdown started
            // from within it would not be wiped.
            _stageComplete = false;
            LevelComplete();
        }
    }
}

void GameManager::SetLevelTime(float value) {
    const float duration = _currentLevelConfig ? _currentLevelConfig->LevelDuration : 0.0f;
    // With a duration of 60, a value of 75 becomes 60 and -0.02 becomes 0. The inner max keeps the
    // upper bound from falling below 0, since std::clamp is undefined when its bounds are
    // reversed.
    _levelTime = std::clamp(value, 0.0f, std::max(0.0f, duration));
    // Comes before the time-out check, so listeners hear of 0 before LevelTimeEnded.
    LevelTimeChanged.Invoke(_levelTime, duration);
    // While a free ball holds the time-out back, OnSystemUpdate calls again each running frame and
    // the check repeats at 0. A goal in the meantime leaves GameRunning and so cancels the
    // time-out.
    if (_levelTime > 0.0f) return;
    // A ball still in flight may yet score or be caught: the time-out waits for it.
    if (BallControl::Ball* ball = _ball.get(); ball && ball->CurrentState() == BallControl::Ball::State::Free)
        return;
    _levelTime = 0.0f;
    // Only a running match can run out of time (a second report would end it twice).
    if (_state == State::GameRunning) LevelTimeEnd();
}

void GameManager::ReportOutcome(bool isWon, std::int64_t levelReward, std::int64_t position, int reason,
                                bool& isGlobalRecord, bool& isEarlierMaxStars) {
    // The time passed on is what is left, cut to whole units: 12.9 is reported as 12.
    PlayerControl::PlayerProfile::CompleteLevel(
        isWon, _currentLevelIndex, static_cast<std::int64_t>(_levelTime), LevelScore(), _starsCollectedAmount,
        levelReward, position, static_cast<TrackingLevelCompletedReason>(reason), isGlobalRecord,
        isEarlierMaxStars);
}

void GameManager::HideAllZonesCircles() {
    for (const auto& ref : _attackers)
        if (Footballers::Attacker* a = ref.get()) a->HideZonesCircle();
}

// Reports first, while the stage is still active, then pauses. The state must leave GameRunning
// here, or the next SetLevelTime at 0 would end the level again. The two flags matter only for a
// win and are dropped.
void GameManager::LevelTimeEnd() {
    bool record = false, maxStars = false;
    ReportOutcome(false, 0, _gameFlowCurrentStageIdx,
                  static_cast<int>(TrackingLevelCompletedReason::OutOfTime), record, maxStars);
    HideAllZonesCircles();
    DeactivateCurrentStageFootballers(false);
    SetState(State::GamePause);
    LevelTimeEnded.Invoke(_currentLevelIndex);
}

// The guard also swallows a second entry of the ball into the goal: after the winning shot the
// state is GoalScored, so the goal's StageFail call costs nothing.
void GameManager::StageFail() {
    if (_state != State::GameRunning) return;
    _healthPoints -= 1;
    if (_healthPoints >= 0) {
        ActivateThisGameFlowStage();
        return;
    }
    HealthEnd();
    SetLevelCurrent(_currentLevelIndex);
}

void GameManager::HealthEnd() {
    bool record = false, maxStars = false;
    const auto reason = _shotOnGoalStageRunning ? TrackingLevelCompletedReason::MissedScore
                                                : TrackingLevelCompletedReason::MissedPass;
    ReportOutcome(false, 0, _gameFlowCurrentStageIdx, static_cast<int>(reason), record, maxStars);
    HideAllZonesCircles();
    DeactivateCurrentStageFootballers(false);
    SetState(State::GamePause);
    HealthEnded.Invoke(_currentLevelIndex);
}

void GameManager::StageComplete() {
    if (_state != State::GameRunning) return;
    if (!_shotOnGoalStageRunning) {
        // Deactivation and star approval belong to the finished stage, so both must precede the
        // activation of the next one.
        DeactivateCurrentStageFootballers(true);
        ApproveStageCollectedStars();
        ActivateNextGameFlowStage();
        return;
    }
    _stageComplete = true;
    // Sets the delay before SetState, so handlers of GoalScored already see the pending countdown.
    _stageCompleteTimer = _gameConfig ? _gameConfig->LevelCompleteDelay : 2.0f;
    SetState(State::GoalScored);
    DeactivateCurrentStageFootballers(false);
}

// Covers only the celebration and its events; the state change and the countdown are left to
// StageComplete.
void GameManager::ScoreGoal() {
    if (_state != State::GameRunning) return;
    if (auto* camera = _gameCamera.get()) camera->SetGoalScoredState();
    if (auto* effect = _goalEffect.get()) {
        auto* camera = _gameCamera.get();
        effect->Launch(camera ? camera->Position() : engine::Vector3::zero());
    }
    // No star counts once the goal is in: a rebound inside the completion delay collects nothing.
    if (BallControl::Ball* ball = _ball.get()) ball->StarCollectionAllowed = false;
    ShootCompleted.Invoke();
    GoalScored.Invoke();
    if (auto* sounds = Sounds::SoundsManager::Instance()) sounds->MuteSound_crowd(true);
}

void GameManager::LevelComplete() {
    if (BallControl::Ball* ball = _ball.get()) ball->StarCollectionAllowed = false;
    SetState(State::GamePause);
    // A level with a skin reward pays no soft currency, and neither does a missing configuration.
    const std::int64_t reward = !_currentLevelConfig || _currentLevelConfig->HasSkinReward()
                                    ? 0
                                    : _currentLevelConfig->SoftCurrencyReward();
    LevelCompleteData data;
    data.LevelNumber = _currentLevelIndex;
    data.StarsAmount = _starsCollectedAmount;
    data.LevelReward = reward;
    // Must run before the signal, because it fills the two flags that the data carries to its
    // listeners.
    ReportOutcome(true, reward, _currentLevelIndex, static_cast<int>(TrackingLevelCompletedReason::Won),
                  data.IsGlobalRecord, data.IsEarlierMaxStars);
    LevelCompleted().Fire(data);
    SetLevelCurrent(_currentLevelIndex);
}

void GameManager::RefreshHealthPointsAndContinueGame(bool removeCurrency) {
    if (!_currentLevelConfig) return;
    const std::int64_t price =
        removeCurrency ? SettingLong(RuntimeSettings::SettingsConst::RetryPrice, kDefaultRetryPrice) : 0;
    if (removeCurrency) PlayerControl::PlayerProfile::AddValue("SoftCurrency", -price);
    PlayerControl::PlayerProfile::StartLevel(_currentLevelIndex, price, _gameFlowCurrentStageIdx);
    ExtraChanceUsed().Fire();
    _healthPoints = 0;
    const float duration = _currentLevelConfig->LevelDuration;
    const float comparison = _gameConfig ? _gameConfig->ComparisionTimePercentAfterFoul : 0.25f;
    const float addition = _gameConfig ? _gameConfig->AdditionalTimePercentAfterContinueAfterFoul : 0.1f;
    // Tops up only a low clock. With a duration of 60 and the fallbacks 0.25 and 0.1, the limit is
    // 15: 10 left becomes 16, while 20 stays.
    if (_levelTime < duration * comparison) SetLevelTime(_levelTime + duration * addition);
    ActivateThisGameFlowStage();
    SetState(State::GameRunning);
}

void GameManager::AddTimeAndContinueGame(bool removeCurrency) {
    if (!_currentLevelConfig) return;
    const std::int64_t price =
        removeCurrency ? SettingLong(RuntimeSettings::SettingsConst::RetryTimePrice, kDefaultRetryTimePrice)
                       : 0;
    if (removeCurrency) PlayerControl::PlayerProfile::AddValue("SoftCurrency", -price);
    PlayerControl::PlayerProfile::StartLevel(_currentLevelIndex, price, _gameFlowCurrentStageIdx);
    ExtraTimeChanceUsed().Fire();
    const float percent = _gameConfig ? _gameConfig->AdditionalTimePercentAfterContinueAfterTimeEnd : 0.25f;
    // Replaces the time instead of adding to it: a duration of 60 with the fallback of 0.25 gives
    // 15. Health is left as it was.
    SetLevelTime(_currentLevelConfig->LevelDuration * percent);
    ActivateThisGameFlowStage();
    // Comes last, so the clock and the stage are restored before the match counts as running.
    SetState(State::GameRunning);
}

}  // namespace GM
