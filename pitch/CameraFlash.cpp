/*
 * Plays a flash by growing the object from nothing to its target scale and shrinking it back. Init
 * must come first, as it derives the speeds from the durations; Launch then registers for updates,
 * and OnSystemUpdate moves the scale until it is back at zero.
 */
#include "pitch/CameraFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "framework/UpdateManager.h"

namespace Effects {

void CameraFlash::SetDurations(float scaleUp, float scaleDown) {
    _scaleUpDuration = scaleUp;
    _scaleDownDuration = scaleDown;
}

void CameraFlash::Init() {
    transform()->SetLocalScale(engine::Vector3::zero());
    // Calling Init in the middle of a flash keeps the glint visible, and it grows or shrinks on
    // from zero.
    ShowGlint(_playing);
    // A zero duration would make the speed infinite; such a flash jumps in one frame instead.
    _scaleUpSpeed = _scaleUpDuration > 0.0f ? _targetScale.x / _scaleUpDuration : engine::Mathf::Infinity;
    _scaleDownSpeed =
        _scaleDownDuration > 0.0f ? _targetScale.x / _scaleDownDuration : engine::Mathf::Infinity;
}

// Launching again during a flash turns it back to growing from its current size, without
// registering twice.
void CameraFlash::Launch() {
    _scalingTowardsTarget = true;
    _playing = true;
    ShowGlint(true);
    if (!_registered) {
        UpdateSystem::UpdateManager::StartUpdate(this);
        _registered = true;
    }
}

void CameraFlash::OnSystemUpdate(float deltaTime) {
    if (!_playing) {
        StopUpdating();
        return;
    }
    engine::Transform* t = transform();
    const engine::Vector3 scale = t->localScale();
    if (_scalingTowardsTarget) {
        // The tolerance is compared with a squared distance, so 1e-4 means within 0.01.
        if (engine::Vector3::SqrDistance(scale, _targetScale) <= Tolerance)
            _scalingTowardsTarget = false;
        else
            t->SetLocalScale(engine::Vector3::MoveTowards(scale, _targetScale, _scaleUpSpeed * deltaTime));
    } else {
        if (scale.sqrMagnitude() <= Tolerance) {
            // The registration is dropped on the next update, which finds _playing false.
            _playing = false;
            _scalingTowardsTarget = true;
            ShowGlint(false);
        } else {
            t->SetLocalScale(
                engine::Vector3::MoveTowards(scale, engine::Vector3::zero(), _scaleDownSpeed * deltaTime));
        }
    }
}

void CameraFlash::ShowGlint(bool show) {
    if (engine::Renderer* r = GetComponent<engine::Renderer>()) r->SetEnabled(show);
}

void CameraFlash::StopUpdating() {
    if (!_registered) return;
    UpdateSystem::UpdateManager::StopUpdate(this);
    _registered = false;
}

void CameraFlash::OnDisable() {
    StopUpdating();
}
void CameraFlash::OnDestroy() {
    StopUpdating();
}

}  // namespace Effects
