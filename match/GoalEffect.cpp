/*
 * Spawns a set number of bursts over time while registered with the update manager. Launch arms
 * the count and registers; OnSystemUpdate runs the timer down, spawns, and unregisters once the
 * count is used up. The _registered flag mirrors the registration, so starts and stops stay
 * paired, and disabling or destroying the component also ends the run.
 */
#include "match/GoalEffect.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "framework/PoolingExt.h"
#include "framework/UpdateManager.h"

namespace Effects {

void GoalEffect::SetRanges(float xMin, float xMax, float yMin, float yMax, float zOffsetMin,
                           float zOffsetMax) {
    _xPosMin = xMin;
    _xPosMax = xMax;
    _yPosMin = yMin;
    _yPosMax = yMax;
    _zOffsetMin = zOffsetMin;
    _zOffsetMax = zOffsetMax;
}

// Launching during a run refills the count without registering twice, and the zero timer makes the
// first burst come on the next update.
void GoalEffect::Launch(engine::Vector3 cameraPos) {
    _cameraPos = cameraPos;
    _effectsLeft = _effectsAmount;
    _timer = 0.0f;
    if (!_registered) {
        _registered = true;
        UpdateSystem::UpdateManager::StartUpdate(this);
    }
}

void GoalEffect::Start() {
    // Every burst of a goal is in the pool before the first goal, twice over: the next level's goal
    // can come while the last one's bursts still play.
    Pooling::PoolingExt::PrewarmAuto(_effect, 2 * _effectsAmount);
}

void GoalEffect::Unregister() {
    if (!_registered) return;
    _registered = false;
    UpdateSystem::UpdateManager::StopUpdate(this);
}

void GoalEffect::OnDisable() {
    Unregister();
}

void GoalEffect::OnDestroy() {
    Unregister();
}

void GoalEffect::OnSystemUpdate(float deltaTime) {
    if (!_registered) return;
    if (_effectsLeft <= 0) {
        Unregister();
        return;
    }
    if (_timer > 0.0f) _timer -= deltaTime;
    if (_timer <= 0.0f) {
        SpawnBurst();
        --_effectsLeft;
        // The full period starts again and overshoot is dropped: with a 0.2 s period and 0.15 s
        // updates, bursts come every second update, 0.3 s apart.
        _timer = _period;
    }
}

void GoalEffect::SpawnBurst() {
    const engine::Vector3 position{engine::Random::Range(_xPosMin, _xPosMax),
                                   engine::Random::Range(_yPosMin, _yPosMax),
                                   _cameraPos.z + engine::Random::Range(_zOffsetMin, _zOffsetMax)};
    if (!_effect) return;
    auto* burst = Pooling::PoolingExt::AutoPool<Pooling::IGenericPoolElement>(_effect, position,
                                                                              engine::Quaternion::identity());
    if (burst) burst->transform()->SetParent(transform(), true);
}

}  // namespace Effects
