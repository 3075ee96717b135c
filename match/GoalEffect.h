#pragma once
// The goal celebration: a few particle bursts spawned one after another at random places in front
// of the camera, from the auto pool.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "framework/IUpdatable.h"

namespace Effects {

class GoalEffect : public engine::Component, public UpdateSystem::IUpdatable {
public:
    // Scene set-up.
    void SetEffectTemplate(const engine::Template* effect) { _effect = effect; }
    void SetEffectsAmount(int amount) { _effectsAmount = amount; }
    void SetPeriod(float period) { _period = period; }
    void SetRanges(float xMin, float xMax, float yMin, float yMax, float zOffsetMin, float zOffsetMax);

    void Launch(engine::Vector3 cameraPos);
    bool IsRunning() const { return _registered; }
    int EffectsLeft() const { return _effectsLeft; }

    void Start() override;
    void OnSystemUpdate(float deltaTime) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SpawnBurst();
    void Unregister();

    int _effectsAmount = 3;
    float _period = 0.2f;
    float _xPosMin = -15.0f, _xPosMax = 15.0f;
    float _yPosMin = 5.0f, _yPosMax = 15.0f;
    float _zOffsetMin = -30.0f, _zOffsetMax = -10.0f;
    const engine::Template* _effect = nullptr;
    engine::Vector3 _cameraPos;
    int _effectsLeft = 0;
    float _timer = 0.0f;
    bool _registered = false;
};

}  // namespace Effects
