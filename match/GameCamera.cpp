/*
 * Moves the camera after a target during the late update pass. Follow stores the target and
 * registers with the update manager, which then drives Step through OnSystemLateUpdate until Stop
 * or a disable unregisters it. The state picks the offsets and turning speed, and an optional z
 * limit caps the position. Awake has to run before a step, since it makes sure there is a
 * configuration.
 */
#include "match/GameCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/UpdateManager.h"

namespace CameraControl {

namespace {
const Configs::CameraConfig& DefaultConfig() {
    static const Configs::CameraConfig config;
    return config;
}
}  // namespace

void GameCamera::SetConfig(std::shared_ptr<const Configs::CameraConfig> config) {
    _config = config ? std::move(config) : nullptr;
}

void GameCamera::Awake() {
    // The default is a function-local static, so the pointer gets an empty deleter and must not
    // free it.
    if (!_config)
        _config = std::shared_ptr<const Configs::CameraConfig>(&DefaultConfig(), [](const auto*) {});
    _initialPosition = transform()->position();
    _initialRotation = transform()->rotation();
}

engine::Vector3 GameCamera::Offset() const {
    switch (_state) {
        case State::Normal:
            return _config->Offset;
        case State::GoalScored:
            return _config->Offset_GoalScored;
    }
    return engine::Vector3::zero();
}

engine::Vector3 GameCamera::LookOffset() const {
    switch (_state) {
        case State::Normal:
            return _config->LookOffset;
        case State::GoalScored:
            return _config->LookOffset_GoalScored;
    }
    return engine::Vector3::zero();
}

float GameCamera::RotationSpeed() const {
    switch (_state) {
        case State::Normal:
            return _config->RotationSpeed;
        case State::GoalScored:
            return _config->RotationSpeed_GoalScored;
    }
    return 0.0f;
}

engine::Vector3 GameCamera::Position() const {
    return transform()->position();
}

float GameCamera::MaxZWithOffset() const {
    return _config->MaxZOffset + _maxZ;
}

void GameCamera::Follow(engine::Transform* target, bool force) {
    _forceFollow = force;
    _followTarget = target;
    // Remembered even while the component is disabled, when Register does nothing; OnEnable then
    // registers.
    _following = true;
    Register();
}

void GameCamera::Stop() {
    _following = false;
    Unregister();
}

void GameCamera::ResetToInitial() {
    transform()->SetPositionAndRotation(_initialPosition, _initialRotation);
}

void GameCamera::ActivateMaxLimitByZ(float maxZ) {
    _maxZ = maxZ;
    _maxLimitByZIsActive = true;
}

void GameCamera::Register() {
    // The flag pairs each StartLateUpdate with one StopLateUpdate, so Follow may be called again
    // just to change the target.
    if (_registered || !isActiveAndEnabled()) return;
    UpdateSystem::UpdateManager::StartLateUpdate(this);
    _registered = true;
}

void GameCamera::Unregister() {
    if (!_registered) return;
    UpdateSystem::UpdateManager::StopLateUpdate(this);
    _registered = false;
}

void GameCamera::OnEnable() {
    if (_following) Register();
}
void GameCamera::OnDisable() {
    Unregister();
}
void GameCamera::OnDestroy() {
    Unregister();
}

void GameCamera::OnSystemLateUpdate(float) {
    Step(engine::Time::smoothDeltaTime());
}

void GameCamera::Step(float dt) {
    engine::Transform* target = _followTarget.get();
    if (!target) return;
    engine::Transform* tr = transform();
    const engine::Vector3 c = tr->position();
    const engine::Vector3 t = target->position();
    const engine::Vector3 offset = Offset();
    const engine::Vector3 lookOffset = LookOffset();

    if (_forceFollow) {
        engine::Vector3 p{c.x, t.y + offset.y, t.z + offset.z};
        if (_maxLimitByZIsActive) p.z = std::min(p.z, MaxZWithOffset());
        tr->SetPosition(p);
        // The look point has a fixed world x and y; its z alone moves with the camera.
        const engine::Vector3 look{lookOffset.x, lookOffset.y, p.z + lookOffset.z};
        const engine::Vector3 dir = look - p;
        if (dir.sqrMagnitude() > 0.0f) tr->SetRotation(engine::Quaternion::LookRotation(dir));
        return;
    }

    // The curve takes the z distance and scales the speed: FollowSpeed 10, a curve value of 0.5
    // and dt 0.02 allow a step of 0.1.
    const float f = _config->FollowSpeedCurveFromDistance.Evaluate(std::fabs(t.z - c.z));
    const engine::Vector3 wanted = t + offset;
    engine::Vector3 n = engine::Vector3::MoveTowards(c, wanted, dt * _config->FollowSpeed * f);
    // The step was measured towards the full wanted point, x included; its sideways part is
    // dropped here.
    n.x = c.x;
    const engine::Vector3 beforeLimit = n;
    if (_maxLimitByZIsActive) n.z = std::min(n.z, MaxZWithOffset());
    tr->SetPosition(n);

    const engine::Vector3 look{lookOffset.x, lookOffset.y, n.z + lookOffset.z};
    // The direction is taken from the place before the z limit, as tuned.
    const engine::Vector3 dir = look - beforeLimit;
    if (dir.sqrMagnitude() <= 0.0f) return;
    const engine::Quaternion wantedRotation = engine::Quaternion::LookRotation(dir);
    // Turns by a share of the remaining angle: dt 0.02 and speed 5 close a tenth of it, so the
    // turn eases out.
    tr->SetRotation(engine::Quaternion::Slerp(tr->rotation(), wantedRotation, dt * RotationSpeed()));
}

}  // namespace CameraControl
