#pragma once
// Combos: from the second pass of a chain on, each pass kicked within the aiming time of its passer
// becoming ready keeps a combo going; a slow pass, a shot, a lost stage or a time-out ends it, and
// the score manager pays it.
#include "engine/core/Event.h"
#include "framework/IUpdatable.h"
#include "framework/UpdatableComponent.h"

namespace GM {
class GameManager;
}

namespace Combo {

class ComboManager : public UpdateSystem::UpdatableComponent, public UpdateSystem::IUpdatable {
public:
    engine::Event<> ComboStarted;
    engine::Event<int> ComboIncremented;
    engine::Event<int> ComboFinished;
    engine::Event<float> ComboTimerRunning;
    engine::Event<> ComboTimerFinished;

    void SetMaxAimingTime(float seconds) { _maxAimingTime = seconds; }
    void SetMinPreparationTime(float seconds) { _minPreparationTime = seconds; }

    bool ComboIsAllowed() const { return _stageNumber >= _minAllowedStageNumber; }
    bool ComboIsRunning() const { return _comboIsRunning; }
    int StageNumber() const { return _stageNumber; }
    int ComboNumber() const { return _comboNumber; }
    float ComboTimer() const { return _comboTimer; }
    bool ComboTimerIsActive() const { return _comboTimerIsActive; }
    bool PreparationTimerIsActive() const { return _preparationTimerIsActive; }
    float MaxAimingTime() const { return _maxAimingTime; }

    void StartTimer();
    void StopTimer();
    void StartPreparationTimer();
    void StopPreparationTimer();
    void ChangeComboTimer(float newValue);
    void CheckCombo();
    void StartCombo();
    void IncrementCombo();
    void FinishCombo(bool stageRestart);
    void ResetCombo(bool stageRestart);

    // The match's events.
    void OnLevelLoaded();
    void OnPassAimingStarted();
    void OnPassStarted(bool withAiming);
    void OnPassCompleted(float passQuality);
    void OnShootAimingStarted();
    void OnShootStarted(bool withAiming);
    void OnShootCompleted();
    void OnHealthEnded(std::int64_t levelIndex);
    void OnLevelTimeEnded(std::int64_t levelIndex);

    // Subscribes to the match; done when created if the match exists.
    void Bind(GM::GameManager* gameManager);

    void OnSystemUpdate(float deltaTime) override;
    void Awake() override;

private:
    float _maxAimingTime = 2.0f;
    float _minPreparationTime = 0.4f;
    int _minAllowedStageNumber = 2;
    bool _comboIsRunning = false;
    int _stageNumber = 0;
    int _comboNumber = 0;
    float _comboTimer = 0.0f;
    bool _comboTimerIsActive = false;
    float _preparationTimer = 0.0f;
    bool _preparationTimerIsActive = false;
    bool _bound = false;
};

}  // namespace Combo
