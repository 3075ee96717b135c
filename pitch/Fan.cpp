/*
 * Moves a fan between the seat and one jump target and fires its camera flash at random intervals.
 * Init places the fan and registers it for updates; each update then runs the jump and the flash
 * on separate timers, so a pause between jumps does not delay a flash. Random values come from
 * CosmeticRandom.
 */
#include "pitch/Fan.h"

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "framework/UpdateManager.h"
#include "pitch/CameraFlash.h"
#include "pitch/CosmeticRandom.h"

namespace Effects {

using engine::Vector3;

void Fan::SetCameraFlash(CameraFlash* flash) {
    _cameraFlash = flash;
}

Vector3 Fan::RandomJumpShift() const {
    engine::RandomSource& r = CosmeticRandom();
    // Drawn in the fixed order x, y, z, so the same seed gives the same shift.
    const float x = r.Range(_jumpShiftMin.x, _jumpShiftMax.x);
    const float y = r.Range(_jumpShiftMin.y, _jumpShiftMax.y);
    const float z = r.Range(_jumpShiftMin.z, _jumpShiftMax.z);
    return {x, y, z};
}

float Fan::RandomJumpDelay() const {
    return CosmeticRandom().Range(_jumpDelayMin, _jumpDelayMax);
}

float Fan::RandomFlashDelay() const {
    return CosmeticRandom().Range(_delayBetweenFlashesMin, _delayBetweenFlashesMax);
}

void Fan::SetMaterial(const engine::MaterialPropertyBlock& block) {
    if (engine::Renderer* r = _renderer.get()) r->SetPropertyBlock(block);
}

void Fan::Init(const engine::MaterialPropertyBlock& fanMaterial) {
    if (CameraFlash* flash = _cameraFlash.get()) flash->Init();
    SetMaterial(fanMaterial);
    engine::Transform* t = transform();
    // Only the first Init records the seat and picks the target, so the fan must already be in
    // place. Later calls return it to that seat and keep its target and flash timer.
    if (!_initialized) {
        _initialPos = t->localPosition();
        _targetPos = _initialPos + RandomJumpShift();
        _cameraFlashTimer = RandomFlashDelay();
        _initialized = true;
    } else {
        t->SetLocalPosition(_initialPos);
    }
    _movingTowardsTarget = true;
    _startPos = _initialPos;
    _jumpTimer = 0.0f;
    if (!_registered) {
        UpdateSystem::UpdateManager::StartUpdate(this);
        _registered = true;
    }
}

void Fan::OnSystemUpdate(float deltaTime) {
    JumpStep(deltaTime);
    FlashStep(deltaTime);
}

void Fan::JumpStep(float deltaTime) {
    if (_jumpTimer > 0.0f) {
        _jumpTimer -= deltaTime;
        return;
    }
    engine::Transform* t = transform();
    const Vector3 pos = t->localPosition();
    if (_movingTowardsTarget) {
        // Arriving takes an update without movement; the way down starts on the next one.
        if (Vector3::SqrDistance(pos, _targetPos) <= Tolerance) {
            _movingTowardsTarget = false;
            return;
        }
        t->SetLocalPosition(Vector3::MoveTowards(pos, _targetPos, _jumpSpeed * deltaTime));
    } else {
        if (Vector3::SqrDistance(pos, _startPos) <= Tolerance) {
            _movingTowardsTarget = true;
            // The pause comes only after landing, never at the top.
            _jumpTimer = RandomJumpDelay();
            return;
        }
        t->SetLocalPosition(Vector3::MoveTowards(pos, _startPos, _jumpSpeed * deltaTime));
    }
}

void Fan::FlashStep(float deltaTime) {
    if (_cameraFlashTimer > 0.0f) {
        _cameraFlashTimer -= deltaTime;
        return;
    }
    if (CameraFlash* flash = _cameraFlash.get()) flash->Launch();
    // Drawn even when the fan has no flash, so the timer keeps running.
    _cameraFlashTimer = RandomFlashDelay();
}

void Fan::StopUpdating() {
    if (!_registered) return;
    UpdateSystem::UpdateManager::StopUpdate(this);
    _registered = false;
}

// Init is the only place that registers, so a fan that was disabled stays still until Init is
// called again.
void Fan::OnDisable() {
    StopUpdating();
}
void Fan::OnDestroy() {
    StopUpdating();
}

}  // namespace Effects
