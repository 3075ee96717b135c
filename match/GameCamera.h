#pragma once
// The level camera: follows the player with the ball from behind and above, never slides sideways,
// stops short of the goal, and switches to a wider, slowly turning view after a goal.
#include <memory>

#include "content/CameraConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/ILateUpdatable.h"

namespace CameraControl {

class GameCamera : public engine::Component, public UpdateSystem::ILateUpdatable {
public:
    // Values other than these two give zero offsets and no turning.
    enum class State { Normal = 0, GoalScored = 1 };

    void SetConfig(std::shared_ptr<const Configs::CameraConfig> config);
    const Configs::CameraConfig& Config() const { return *_config; }

    engine::Vector3 Offset() const;
    engine::Vector3 LookOffset() const;
    float RotationSpeed() const;
    engine::Vector3 Position() const;
    float MaxZWithOffset() const;
    State CurrentState() const { return _state; }
    bool MaxLimitByZIsActive() const { return _maxLimitByZIsActive; }
    engine::Transform* FollowTarget() const { return _followTarget.get(); }
    bool ForceFollow() const { return _forceFollow; }
    bool IsFollowing() const { return _registered; }
    engine::Vector3 InitialPosition() const { return _initialPosition; }
    engine::Quaternion InitialRotation() const { return _initialRotation; }

    void Follow(engine::Transform* target, bool force);
    void Stop();
    void SetNormalState() { _state = State::Normal; }
    void SetGoalScoredState() { _state = State::GoalScored; }
    void SetState(State state) { _state = state; }
    void ResetToInitial();
    void ActivateMaxLimitByZ(float maxZ);
    void DeactivateMaxLimitByZ() { _maxLimitByZIsActive = false; }

    // One follow step with an explicit time step (the late pass uses the smoothed frame time).
    void Step(float deltaTime);

    void OnSystemLateUpdate(float deltaTime) override;
    void Awake() override;
    void OnDisable() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Register();
    void Unregister();

    std::shared_ptr<const Configs::CameraConfig> _config;
    State _state = State::Normal;
    engine::Vector3 _initialPosition;
    engine::Quaternion _initialRotation;
    bool _maxLimitByZIsActive = false;
    float _maxZ = 0.0f;
    engine::Ref<engine::Transform> _followTarget;
    bool _forceFollow = false;
    bool _following = false;  // Follow asked for and not stopped
    bool _registered = false;
};

}  // namespace CameraControl
