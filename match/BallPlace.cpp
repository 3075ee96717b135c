/*
 * Turns the place about a pivot a little each frame, either all the way round or to and fro.
 * RotateAround stores the request and registers for updates; OnSystemUpdate checks the end
 * condition and the pivot before each turn and unregisters when done.
 */
#include "match/BallPlace.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "framework/UpdateManager.h"

namespace BallControl {

engine::Vector3 BallPlace::Position() const {
    return transform()->position();
}

// Taken anew at each enable, so disabling restores the pose of the latest enable.
void BallPlace::OnEnable() {
    _initialLocPos = transform()->localPosition();
    _initialLocRot = transform()->localRotation();
}

void BallPlace::OnDisable() {
    ResetToInitial();
    Unregister();
}

void BallPlace::OnDestroy() {
    Unregister();
}

void BallPlace::ResetToInitial() {
    transform()->SetLocalPositionAndRotation(_initialLocPos, _initialLocRot);
}

void BallPlace::RotateAround(engine::Transform* aroundPointTr, float speed, bool clockwise, float angleLimit,
                             EndCondition endCondition) {
    _aroundPointTr = aroundPointTr;
    _rotationSpeed = speed;
    _clockwise = clockwise;
    _angleLimit = angleLimit;
    _endRotationCondition = std::move(endCondition);
    _angle = 0.0f;
    _localClockwise = clockwise;
    // A call during a running rotation replaces its settings and counts from the current spot,
    // without registering twice.
    if (!_registered) {
        _registered = true;
        UpdateSystem::UpdateManager::StartUpdate(this);
    }
}

void BallPlace::Unregister() {
    if (!_registered) return;
    _registered = false;
    UpdateSystem::UpdateManager::StopUpdate(this);
}

void BallPlace::OnSystemUpdate(float deltaTime) {
    if (!_registered) return;
    // An empty condition also ends the rotation, before the first turn. The place keeps the pose
    // it has reached.
    if (!_endRotationCondition || _endRotationCondition()) {
        Unregister();
        return;
    }
    engine::Transform* pivot = _aroundPointTr.get();
    if (!pivot) {
        Unregister();
        return;
    }
    engine::Vector3 center = pivot->position();
    center.y = transform()->position().y;
    float step = _rotationSpeed * deltaTime * (_localClockwise ? 1.0f : -1.0f);
    transform()->RotateAround(center, engine::Vector3::up(), step);
    _angle += step;
    if (_angleLimit < 360.0f) {
        float half = _angleLimit * 0.5f;
        if (std::fabs(_angle) > half) {
            _localClockwise = !_localClockwise;
            // With a limit of 90, a count of 47 turns the swing round and is set back to 45. Left
            // at 47, a short step back to 46 would still be over the limit and turn it round
            // again.
            _angle = _angle > 0.0f ? half : -half;
        }
    }
}

}  // namespace BallControl
