/*
 * Moves the ball, which is either carried towards a followed transform or flown along straight
 * horizontal legs whose speed and height come from config curves. A kick ends what came before
 * through Stop, turns the state to Free and steps the first leg inside the caller's call. Later
 * frames come in through OnSystemUpdate, which hands a running flight to StepFlight. A bouncing
 * flight chains legs: arrival, DecayBounce, the Bounced signal, then BounceLoop for the next one.
 * The flight fields, the state timer and the failure flag are shared by all these steps, so the
 * order in which they are cleared matters.
 */
#include "match/Ball.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "framework/PoolingExt.h"
#include "framework/UpdateManager.h"
#include "match/BallTrail.h"
#include "match/GameManager.h"

namespace BallControl {

using engine::Vector3;

namespace {

// One read-only set of default values, built on first use and shared by the balls that have no
// config of their own.
const Configs::BallConfig& DefaultConfig() {
    static const Configs::BallConfig config;
    return config;
}

Vector3 Flat(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

float HorizontalDistance(Vector3 a, Vector3 b) {
    return Flat(a - b).magnitude();
}

struct BallStatics {
    SignalsFramework::Signal<float> bounced;
};

}  // namespace

SignalsFramework::Signal<float>& Ball::Bounced() {
    return engine::Runtime::Current().State<BallStatics>().bounced;
}

// Gives null for a missing or destroyed collider. When no ball is found from the collider's object
// upwards, the object of the rigidbody it is attached to is tried as well.
Ball* Ball::FromCollider(const engine::Collider* other) {
    if (!other || other->IsDestroyed()) return nullptr;
    if (auto* ball = other->GetComponentInParent<Ball>()) return ball;
    if (engine::Rigidbody* body = other->attachedRigidbody()) return body->GetComponent<Ball>();
    return nullptr;
}

void Ball::SetConfig(std::shared_ptr<const Configs::BallConfig> config) {
    _config = std::move(config);
}

const Configs::BallConfig& Ball::Config() const {
    return _config ? *_config : DefaultConfig();
}

void Ball::SetTrail(BallTrail* trail) {
    _trail = trail;
}

void Ball::SetRenderer(engine::Renderer* renderer) {
    _renderer = renderer;
}

Vector3 Ball::Position() const {
    return transform()->position();
}

bool Ball::IsVisible() const {
    auto* r = _renderer.get();
    return r && r->isVisible();
}

engine::Transform* Ball::FollowTarget() const {
    return _followTarget.get();
}

// References supplied through SetTrail or SetRenderer beforehand win over the search.
void Ball::Awake() {
    if (!_trail) _trail = GetComponentInChildren<BallTrail>(true);
    if (!_renderer) _renderer = GetComponentInChildren<engine::Renderer>(true);
    _body = GetComponent<engine::Rigidbody>();
}

void Ball::Teleport(Vector3 position) {
    if (engine::Rigidbody* body = _body.get())
        body->SetPosition(position);
    else
        transform()->SetPosition(position);
}

void Ball::OnEnable() {
    if (!_registered) {
        _registered = true;
        UpdateSystem::UpdateManager::StartUpdate(this);
    }
}

void Ball::OnDisable() {
    // A flight is a routine of the ball's: it ends with the ball's object.
    EndFlight();
    if (_registered) {
        _registered = false;
        UpdateSystem::UpdateManager::StopUpdate(this);
    }
}

void Ball::OnDestroy() {
    // The flag keeps StartUpdate and StopUpdate paired: if OnDisable has already unregistered the
    // ball, this step is skipped.
    if (_registered) {
        _registered = false;
        UpdateSystem::UpdateManager::StopUpdate(this);
    }
    Pooling::PoolingExt::RemoveFromPool(this);
}

// The object's active flag doubles as the pool's free mark: Commission sets it and Decommission
// clears it.
bool Ball::IsAvailable() const {
    return !gameObject()->activeSelf();
}

void Ball::Commission() {
    gameObject()->SetActive(true);
}

// The pool gets the ball back last, once it is inactive and has neither flight nor target. The
// state and its timer are left as they were, because the next Follow or kick passes through
// Stopped and so restarts the timer.
void Ball::Decommission() {
    EndFlight();
    _follow = false;
    _followTarget = nullptr;
    TrailOff();
    gameObject()->SetActive(false);
    Pooling::PoolingExt::ReturnToPool(this);
}

// The timer and the failure flag restart only on a real change of state. That is why Follow and
// both kicks call Stop first: a ball kicked while already Free goes Free, Stopped, Free and gets a
// full ResetTime again.
void Ball::SetState(State state) {
    if (_currentState != state) {
        _stateTimer = 0.0f;
        _resetFailReported = false;
    }
    _currentState = state;
}

void Ball::TrailOn() {
    if (auto* t = _trail.get()) t->Activate();
}

void Ball::TrailOff() {
    if (auto* t = _trail.get()) t->Deactivate();
}

// Leaves the state and its timer alone, so a Free ball whose targeted leg has arrived is still
// watched by OnSystemUpdate.
void Ball::EndFlight() {
    if (_flight != Flight::None) ++_flightSerial;
    _flight = Flight::None;
    _legRunning = false;
    _waitingNextBounce = false;
}

void Ball::Stop() {
    if (IsDestroyed()) return;
    EndFlight();
    _follow = false;
    TrailOff();
    SetState(State::Stopped);
}

// Clearing the last speed and direction means that a kick reusing the last speed starts from zero,
// and that a reflection asked for while held points straight away from the obstacle.
void Ball::Follow(engine::Transform* target, bool force) {
    _lastDirection = Vector3::zero();
    _lastSpeed = 0.0f;
    Stop();
    SetState(State::Following);
    _followTarget = target;
    _forceFollow = force;
    _follow = true;
    // A snapping ball sits on its place at once, so nothing sees it between two places.
    if (force && target) Teleport(target->position());
}

void Ball::MoveToPosition(Vector3 position, bool powerful, bool force) {
    Stop();
    SetState(State::Free);
    // A forced move makes no flight, but the ball is Free from here on, so the ResetTime watch
    // runs for it too.
    if (force) {
        Teleport(position);
        return;
    }
    _flight = Flight::Targeted;
    ++_flightSerial;
    // Marks this frame as stepped, because the kick makes its first step itself and the ball's
    // update may still come in the same frame.
    _steppedFrame = engine::Time::frameCount();
    const Configs::BallConfig& c = Config();
    StartLeg(position, powerful ? c.PowerfulSpeed : c.Speed, powerful);
    StepLeg(engine::Time::deltaTime());
}

void Ball::MoveInDirection(Vector3 direction, Vector3 expectedTargetPos, bool powerful,
                           bool useLastSpeedAsStart) {
    const float startSpeed =
        useLastSpeedAsStart ? _lastSpeed : (powerful ? Config().PowerfulSpeed : Config().Speed);
    Stop();
    SetState(State::Free);
    // Without a direction there is nowhere to fly: the ball lies free, and its watch fails the stage
    // after ResetTime like any ball nobody catches.
    if (Flat(direction).sqrMagnitude() < 1e-8f) return;
    _flight = Flight::Bouncing;
    ++_flightSerial;
    _steppedFrame = engine::Time::frameCount();
    _powerful = powerful;
    // Kept unnormalised, so its length scales each leg: a direction of (0, 0, 2) with an expected
    // target 5 units away gives a first leg of 10 units.
    _bounceDirection = direction;
    _bounceLength = Vector3::Distance(Position(), expectedTargetPos);
    // A start speed of kMinBounceSpeed or less makes BounceLoop fail the stage within this very
    // call.
    _bounceSpeed = startSpeed;
    TrailOn();
    // Carrying on with the speed it came with: the ball came off something.
    if (useLastSpeedAsStart) Bounced().Fire(startSpeed);
    BounceLoop(engine::Time::deltaTime());
}

// Only the target's x and z steer the leg; the height comes from the start height and the height
// curve.
void Ball::StartLeg(Vector3 target, float startSpeed, bool powerful) {
    const Configs::BallConfig& c = Config();
    TrailOn();
    _leg.target = target;
    _leg.startPos = Position();
    _leg.direction = Flat(target - _leg.startPos).normalized();
    _lastDirection = _leg.direction;
    // Horizontal axis at right angles to the travel, about which the ball rolls. For a leg along
    // +z it is +x.
    _leg.across = -Vector3::Cross(_leg.direction, Vector3::up()).normalized();
    _leg.length = HorizontalDistance(target, _leg.startPos);
    _leg.startSpeed = startSpeed;
    // The leg keeps bare pointers to curves inside the config, so that config has to live as long
    // as the leg runs.
    _leg.speedCurve = powerful ? &c.PowerfulSpeedCurve : &c.SpeedCurve;
    _leg.heightCurve = powerful ? &c.PowerfulMoveInDirectionPosYCurve : &c.MoveInDirectionPosYCurve;
    _leg.movingForward = target.z > _leg.startPos.z;
    _leg.toGround = engine::Mathf::Approximately(_leg.heightCurve->Evaluate(1.0f), 0.0f);
    _legRunning = true;
}

// Arrival is tested on the position left by the previous step, so a leg ends one step after the
// ball reaches its target. It is tested before the time limit, so a ball that has got there in
// time counts as arrived.
Ball::LegResult Ball::StepLeg(float deltaTime) {
    engine::Transform* tr = transform();
    const Vector3 pos = tr->position();
    const float dx = pos.x - _leg.target.x, dz = pos.z - _leg.target.z;
    // Within 0.01 units on x and on z; height is ignored.
    if (dx * dx < 0.0001f && dz * dz < 0.0001f) {
        _legRunning = false;
        TrailOff();
        if (_flight == Flight::Targeted) EndFlight();
        return LegResult::Arrived;
    }
    if (_stateTimer > Config().ResetTime) {
        FailFromFlight();
        // The failure report may have kicked the ball again, so nothing of the flight may be
        // touched after it. Ended makes the callers return without starting another leg.
        return LegResult::Ended;
    }
    // Progress is measured by distance covered, not by time. A speed curve that is zero before its
    // end would therefore hold the ball in place until ResetTime runs out.
    const float t = _leg.length > 0.0f ? HorizontalDistance(pos, _leg.startPos) / _leg.length : 1.0f;
    const float speed = _leg.startSpeed * _leg.speedCurve->Evaluate(t);
    _lastSpeed = speed;
    const float step = speed * deltaTime;
    Vector3 flat = Vector3::MoveTowards(Flat(pos), Flat(_leg.target), step);
    const float base = _leg.toGround
                           ? engine::Mathf::Lerp(_leg.startPos.y, kGroundHeight, engine::Mathf::Clamp01(t))
                           : _leg.startPos.y;
    // The height curve is a share of the leg's length. Starting at height 1.5 on a 10 unit leg
    // that comes to ground, halfway the base is 1.1; a curve value of 0.2 adds 2, giving 3.1.
    flat.y = base + _leg.heightCurve->Evaluate(t) * _leg.length;
    tr->SetPosition(flat);
    const Configs::BallConfig& c = Config();
    // Both turns grow with the distance stepped, so the ball spins slower as it slows down. The
    // lateral one changes sign with the leg's direction along z.
    const float lateral = step * c.LateralRotationSpeed * (_leg.movingForward ? 1.0f : -1.0f);
    tr->Rotate(_leg.direction, lateral);
    tr->Rotate(_leg.across, step * c.DirectRotationSpeed);
    return LegResult::Running;
}

void Ball::BounceLoop(float deltaTime) {
    if (_bounceSpeed <= kMinBounceSpeed || _stateTimer > Config().ResetTime) {
        FailFromFlight();
        return;
    }
    StartLeg(Position() + _bounceDirection * _bounceLength, _bounceSpeed, _powerful);
    const LegResult r = StepLeg(deltaTime);
    // A leg that ends in its first step hands over to the next one only in the next frame, so a
    // series of empty legs can never hold up a frame.
    if (r == LegResult::Arrived) _waitingNextBounce = true;
}

// The next leg starts from the speed this one ended with, cut by the bounciness. With bounciness
// 0.5 and a curve ending at 0.8, a leg of 10 units at speed 20 is followed by one of 5 units at
// speed 8. The sixth decay brings the speed to about 0.08, and BounceLoop then ends the series.
void Ball::DecayBounce() {
    const Configs::BallConfig& c = Config();
    const engine::AnimationCurve& curve = _powerful ? c.PowerfulSpeedCurve : c.SpeedCurve;
    _bounceLength *= c.Bounciness;
    _bounceSpeed *= curve.Evaluate(1.0f) * c.Bounciness;
}

void Ball::StepFlight(float deltaTime) {
    if (_flight == Flight::Targeted) {
        if (_legRunning) StepLeg(deltaTime);
        return;
    }
    if (_flight != Flight::Bouncing) return;
    // The leg arrived in its first step last frame, so there is no step left to make and the
    // series goes straight to its decay.
    if (_waitingNextBounce) {
        _waitingNextBounce = false;
    } else {
        if (!_legRunning) return;
        if (StepLeg(deltaTime) != LegResult::Arrived) return;
    }
    DecayBounce();
    // Same threshold as in BounceLoop, so the decay that ends the series raises no bounce.
    if (_bounceSpeed > kMinBounceSpeed) Bounced().Fire(_bounceSpeed);
    BounceLoop(deltaTime);
}

// The flight is cleared and the failure flag set before the report goes out. A kick made during
// the report then sets up its own flight and clears the flag through SetState; doing it afterwards
// would wipe out that new flight.
bool Ball::FailFromFlight() {
    const uint32_t serial = ++_flightSerial;
    _flight = Flight::None;
    _legRunning = false;
    _waitingNextBounce = false;
    _resetFailReported = true;
    DoStageFail();
    return serial == _flightSerial;
}

void Ball::DoStageFail() {
    TrailOff();
    if (GM::GameManager* gm = GM::GameManager::Instance()) gm->StageFail();
}

// The obstacle is taken as round: the normal is the line from the ball to its centre at the ball's
// height. Flying along (0, 0, 1) at an obstacle offset by (3, 0, 4), the normal is (0.6, 0, 0.8)
// and the ball leaves along (-0.96, 0, -0.28).
Vector3 Ball::GetBounceReflectionDirection(Vector3 otherPosition) const {
    const Vector3 d = _lastDirection.normalized();
    const Vector3 pos = Position();
    const Vector3 n = (Vector3{otherPosition.x, pos.y, otherPosition.z} - pos).normalized();
    if (d.sqrMagnitude() < 1e-6f) return -n;
    return Vector3::Reflect(d, n);
}

void Ball::OnSystemUpdate(float deltaTime) {
    if (!_registered) return;
    _stateTimer += deltaTime;
    if (_follow) {
        // When the target is gone the ball stays where it is.
        if (engine::Transform* target = _followTarget.get()) {
            if (_forceFollow)
                transform()->SetPosition(target->position());
            else
                transform()->SetPosition(
                    Vector3::MoveTowards(Position(), target->position(), kFollowSpeed * deltaTime));
        }
    }
    if (_flight != Flight::None) {
        if (_steppedFrame == engine::Time::frameCount()) return;
        _steppedFrame = engine::Time::frameCount();
        StepFlight(deltaTime);
        return;
    }
    // A free ball that no flight watches any more (its last leg ended without a contact) still
    // fails the stage after ResetTime; otherwise the level would wait for it for ever.
    if (_currentState == State::Free && !_resetFailReported && _stateTimer > Config().ResetTime) {
        // Set first, so that a kick made during the report can clear it again for its own watch.
        _resetFailReported = true;
        DoStageFail();
    }
}

}  // namespace BallControl
