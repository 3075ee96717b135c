/*
 * Configure a fan with the setters, then call Init, which starts its updates. The jump shift is
 * read only at the first Init, while speed and delays are read as they are needed and may change
 * later. The renderer and flash are optional: without them the colour or the flash is simply
 * skipped.
 */
#pragma once
// A fan on the stand: wears a shirt colour, jumps up and down on the seat with short pauses, and
// now and then fires a camera flash.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "framework/IUpdatable.h"

namespace Effects {

class CameraFlash;

class Fan : public engine::Component, public UpdateSystem::IUpdatable {
public:
    // Compared with squared distances, so a fan counts as arrived within 0.01 units.
    static constexpr float Tolerance = 1e-4f;

    // Template set-up.
    void SetRenderer(engine::Renderer* renderer) { _renderer = renderer; }
    void SetCameraFlash(CameraFlash* flash);
    // Bounds of the offset from the seat to the top of the jump, drawn separately for each axis.
    void SetJumpShift(engine::Vector3 min, engine::Vector3 max) {
        _jumpShiftMin = min;
        _jumpShiftMax = max;
    }
    void SetJumpSpeed(float speed) { _jumpSpeed = speed; }
    // Range in seconds of the pause on the seat between two jumps.
    void SetJumpDelay(float min, float max) {
        _jumpDelayMin = min;
        _jumpDelayMax = max;
    }
    // The wait is drawn anew after each launch, and once at the first Init so that fans do not all
    // flash at once.
    void SetDelayBetweenFlashes(float min, float max) {
        _delayBetweenFlashesMin = min;
        _delayBetweenFlashesMax = max;
    }

    void Init(const engine::MaterialPropertyBlock& fanMaterial);
    void SetMaterial(const engine::MaterialPropertyBlock& block);
    engine::Vector3 RandomJumpShift() const;
    float RandomJumpDelay() const;
    float RandomFlashDelay() const;

    // State, for tests.
    engine::Vector3 InitialPos() const { return _initialPos; }
    engine::Vector3 TargetPos() const { return _targetPos; }
    bool MovingTowardsTarget() const { return _movingTowardsTarget; }
    float JumpTimer() const { return _jumpTimer; }
    float CameraFlashTimer() const { return _cameraFlashTimer; }
    engine::Renderer* Renderer() const { return _renderer.get(); }

    void OnSystemUpdate(float deltaTime) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void JumpStep(float deltaTime);
    void FlashStep(float deltaTime);
    void StopUpdating();

    // Equal bounds leave nothing to chance: by default the fan jumps straight up by 5.
    engine::Vector3 _jumpShiftMin{0, 5, 0};
    engine::Vector3 _jumpShiftMax{0, 5, 0};
    // Units per second, so the default jump of 5 takes about half a second each way.
    float _jumpSpeed = 10.0f;
    float _jumpDelayMin = 0.0f;
    float _jumpDelayMax = 0.5f;
    engine::Ref<engine::Renderer> _renderer;
    float _delayBetweenFlashesMin = 2.0f;
    float _delayBetweenFlashesMax = 10.0f;
    engine::Ref<CameraFlash> _cameraFlash;
    engine::Vector3 _initialPos;
    bool _movingTowardsTarget = true;
    engine::Vector3 _targetPos;
    // Where the fan lands; Init sets it to _initialPos.
    engine::Vector3 _startPos;
    float _jumpTimer = 0.0f;
    float _cameraFlashTimer = 0.0f;
    bool _initialized = false;
    // Keeps StartUpdate and StopUpdate paired when Init, OnDisable and OnDestroy follow one
    // another.
    bool _registered = false;
};

}  // namespace Effects
