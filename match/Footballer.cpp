/*
 * Places a player, tracks the ball it holds and moves it in one of two ways. Path walks and moves
 * to a fixed position are tweens held in _moveTw; chases, side-to-side walks and penalty dodges
 * are stepped in OnSystemUpdate while the player is registered with UpdateManager. Stop ends both
 * kinds, and the stepped movements call it before they set their own flag, so at most one of those
 * flags is on at a time.
 */
#include "match/Footballer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/Hub.h"
#include "framework/PoolingExt.h"
#include "framework/UpdateManager.h"
#include "match/Ball.h"
#include "match/BallPlace.h"
#include "match/MatchInterface.h"

namespace Footballers {

using engine::Vector3;

void Footballer::SetBallPlace(BallControl::BallPlace* ballPlace) {
    _ballPlace = ballPlace;
}

void Footballer::Awake() {
    _path.reserve(8);  // a defender's walk, copied in when a stage starts
    if (!_ballPlace) _ballPlace = GetComponentInChildren<BallControl::BallPlace>(true);
}

void Footballer::Init(const Configs::TransformInfo& transformInfo,
                      const ::Footballers::FootballerInfo& footballerInfo) {
    // Kept as the home pose: ReturnToInitial, the side-to-side walk and the penalty dodge all
    // start from it.
    _transformInfo = transformInfo;
    _footballerInfo = footballerInfo;
    transform()->SetPositionAndRotation(transformInfo.Position, transformInfo.Rotation);
}

Vector3 Footballer::Position() const {
    return transform()->position();
}

Configs::TransformInfo Footballer::SceneTransformInfo() const {
    return {transform()->position(), transform()->rotation()};
}

BallControl::BallPlace* Footballer::BallPlace() const {
    return _ballPlace.get();
}

float Footballer::DistToBallPlace() const {
    auto* place = _ballPlace.get();
    if (!place) return 0.0f;
    Vector3 d = place->Position() - Position();
    // Height is left out: an offset of (3, 1, 4) gives a distance of 5.
    d.y = 0.0f;
    return d.magnitude();
}

BallControl::Ball* Footballer::AttachedBall() const {
    return _attachedBall.get();
}

void Footballer::AttachBall(BallControl::Ball* ball, bool force) {
    _attachedBall = ball;
    auto* place = _ballPlace.get();
    // The ball place may have been turned around the player, so it is reset before the ball starts
    // to follow it. Without a place the ball follows the player itself.
    if (place) place->ResetToInitial();
    if (ball) ball->Follow(place ? place->transform() : transform(), force);
}

void Footballer::DetachBall() {
    // Only this player's reference is dropped; the ball is not told here.
    _attachedBall = nullptr;
}

// Steps back from the player towards the kick by the ball place's distance: for a player at (0, 0,
// 10), a kick from the origin and a distance of 1, the result is (0, 0, 9). The call also fires a
// Hub signal, so it is more than a query.
Vector3 Footballer::GetBallReceivingPoint(Vector3 ballStartPoint) {
    Data::Hub::SetPosKeeperStar().Fire();
    const Vector3 pos = Position();
    return pos - (pos - ballStartPoint).normalized() * DistToBallPlace();
}

Vector3 Footballer::GetSlideTacklePoint() const {
    const Vector3 pos = Position();
    Vector3 place = _ballPlace ? _ballPlace->Position() : pos;
    // Levelled so that the tackle point stays at the player's height. With the default distance of
    // 4.5 and the ball place straight ahead along z, the point is 4.5 in front.
    place.y = pos.y;
    return pos + (place - pos).normalized() * _distanceToSlideTackle;
}

void Footballer::StartUpdating() {
    // Keeps registration to one per player, however often a movement is started.
    if (_updating) return;
    _updating = true;
    UpdateSystem::UpdateManager::StartUpdate(this);
}

void Footballer::StopUpdating() {
    if (!_updating) return;
    _updating = false;
    UpdateSystem::UpdateManager::StopUpdate(this);
}

void Footballer::Stop() {
    _moveTw.Kill(false);
    _doMoveTowards = false;
    _doMoveOnX = false;
    _doMovePenalty = false;
    StopUpdating();
}

void Footballer::ReturnToInitial() {
    transform()->SetPositionAndRotation(_transformInfo.Position, _transformInfo.Rotation);
}

bool Footballer::IsWalkingPath() const {
    return _moveTw.IsActive();
}

// Does not end a stepped movement, so call Stop first, as Defender does. Speed is distance per
// second, not a duration.
void Footballer::MoveByPath(const std::vector<Vector3>& points, float speed, bool loop) {
    _speed = speed;
    // The loop callback passes _path itself, which needs no copy.
    if (&points != &_path) _path = points;
    _loop = loop;
    // The walk reads its first two points on every step; a shorter path cannot be walked.
    if (_path.size() < 2) {
        engine::Log::Warning(TypeName() + ":: (" + gameObject()->name() +
                             ")  Path of fewer than two points: not walked");
        return;
    }
    // The old tween must go first, or two would move the same transform.
    _moveTw.Kill(false);
    _moveTw = engine::Tweens::Path(transform(), _path, speed, engine::PathType::Linear, 10)
                  .SetSpeedBased()
                  .SetEase(engine::Ease::Linear)
                  .OnUpdate([this] { OnPathUpdate(); });
    if (loop) {
        // Created once and reused; it reads the stored path and speed, so it repeats the latest
        // walk.
        if (!_moveToLoop) _moveToLoop = [this] { MoveByPath(_path, _speed, _loop); };
        _moveTw.OnComplete(_moveToLoop);
    }
}

// Signals the ends of the walk by x alone, on each update within the margin. With first points at
// x -2 and 2, left fires up to -1.9 and right from 1.9 on.
void Footballer::OnPathUpdate() {
    if (_path.size() < 2) return;
    const float x = Position().x;
    if (x <= _path[0].x + kPathEndMargin) Data::Hub::MoveLeftDefender().Fire();
    if (x >= _path[1].x - kPathEndMargin) Data::Hub::MoveRightDefender().Fire();
}

// The target is a function asked again on each step, so a moving target is followed. The chase
// goes on after arrival, until Stop or another stepped movement.
void Footballer::MoveTo(std::function<Vector3()> target, float speed) {
    Stop();
    _moveSpeed = speed;
    _moveFunc = std::move(target);
    _doMoveTowards = true;
    StartUpdating();
}

engine::TweenHandle Footballer::MoveTo(Vector3 position, float speed) {
    // Stored so that Stop can end the move, and returned so that the caller can add to it.
    _moveTw = engine::Tweens::Move(transform(), position, speed).SetSpeedBased();
    return _moveTw;
}

void Footballer::MoveFromSideToSideByX(float distance, float speed) {
    Stop();
    _moveSpeed = speed;
    const Vector3 initial = _transformInfo.Position;
    // A home x of 1 and a distance of 3 give ends at -2 and 4.
    _x1 = {initial.x - distance, initial.y, initial.z};
    _x2 = {initial.x + distance, initial.y, initial.z};
    transform()->SetPosition(initial);
    _doMoveOnX = true;
    StartUpdating();
}

void Footballer::MovePenalty(bool oneByOneSide, float movingShiftFromCenter, float movingSpeedFromCenter,
                             float movingSpeedToCenter, float centerTime, float edgeTime,
                             Configs::PenaltyMovingSide startSide, bool useLocalDirections) {
    Stop();
    const Vector3 axis = useLocalDirections ? transform()->right() : Vector3{-1.0f, 0.0f, 0.0f};
    _centerPos = _transformInfo.Position;
    // _target picks the side: true goes to _x2, false to _x1. With world directions, a centre at x
    // 0 and a shift of 2, _x1 is at -2 and _x2 at 2, so a Right start heads for 2.
    _x1 = _centerPos + axis * movingShiftFromCenter;
    _x2 = _centerPos - axis * movingShiftFromCenter;
    _movingSpeedFromCenter = movingSpeedFromCenter;
    _movingSpeedToCenter = movingSpeedToCenter;
    _oneByOneSide = oneByOneSide;
    switch (startSide) {
        case Configs::PenaltyMovingSide::Right:
            _target = true;
            break;
        case Configs::PenaltyMovingSide::Left:
            _target = false;
            break;
        default:
            _target = engine::Random::value() < 0.5f;
            break;
    }
    transform()->SetPosition(_centerPos);
    // Durations only: StepPenalty loads them into the running timers on reaching the centre or a
    // side.
    _centerDelay = centerTime;
    _edgeDelay = edgeTime;
    _doMovePenalty = true;
    StartUpdating();
}

engine::TweenHandle Footballer::Rotate(engine::Quaternion rotation) {
    // Speed-based, so a 90 degree turn takes 0.36 seconds. The handle is not kept here, so Stop
    // does not end a turn.
    return engine::Tweens::Rotate(transform(), rotation.eulerAngles(), kRotationSpeed,
                                  engine::RotateMode::Fast)
        .SetSpeedBased();
}

engine::TweenHandle Footballer::RotateTo(engine::Transform* target) {
    if (!target) return {};
    // The target's position is read once, so the turn does not follow a target that moves later.
    return engine::Tweens::LookAt(transform(), target->position(), kRotationSpeed).SetSpeedBased();
}

void Footballer::RotateBallPlaceAroundFootballer(float speed, bool clockwise, float angleLimit,
                                                 std::function<bool()> endCondition) {
    if (auto* place = _ballPlace.get())
        place->RotateAround(transform(), speed, clockwise, angleLimit, std::move(endCondition));
}

void Footballer::LaunchOblateAnimation() {
    // The squash of the model belongs to its scale animator; the templates carry none yet.
    if (!_hasScaleAnimator) return;
}

void Footballer::OnSystemUpdate(float deltaTime) {
    if (!_updating) return;
    if (_doMoveTowards) StepMoveTowards(deltaTime);
    if (_doMoveOnX) StepMoveOnX(deltaTime);
    if (_doMovePenalty) StepPenalty(deltaTime);
}

void Footballer::StepMoveTowards(float deltaTime) {
    if (!_moveFunc) return;
    // The step is limited by speed and frame time: speed 6 over 0.02 seconds moves at most 0.12,
    // without passing the target.
    const Vector3 next = Vector3::MoveTowards(Position(), _moveFunc(), _moveSpeed * deltaTime);
    transform()->SetPosition(next);
    // Fires on each step spent at the target, not just on arrival. A defender without an attacker
    // gets its own position as target, so it goes idle at once.
    if (next == _moveFunc()) Data::Hub::SetIdleDefender().Fire();
}

void Footballer::StepMoveOnX(float deltaTime) {
    // Freezes the walk in place; it resumes towards the same end when the flag is cleared.
    if (GM::StopMoveFlag::IsSet()) return;
    const Vector3 goal = _target ? _x2 : _x1;
    const Vector3 next = Vector3::MoveTowards(Position(), goal, _moveSpeed * deltaTime);
    transform()->SetPosition(next);
    if (next == _x1)
        Data::Hub::MoveLeft().Fire();
    else if (next == _x2)
        Data::Hub::MoveRight().Fire();
    if (Vector3::Distance(next, goal) == 0.0f) _target = !_target;
}

// Cycles from the centre to a side, waits there, returns and waits at the centre. A step does
// nothing while either timer is above zero, and movement starts in the step that uses up the wait.
void Footballer::StepPenalty(float deltaTime) {
    _centerTimer -= deltaTime;
    if (_centerTimer > 0.0f) return;
    _edgeTimer -= deltaTime;
    if (_edgeTimer > 0.0f) return;
    const Vector3 goal = _toCenter ? _centerPos : (_target ? _x2 : _x1);
    // Chosen by the side alone, on the way out and back alike.
    const float speed = _target ? _movingSpeedToCenter : _movingSpeedFromCenter;
    const Vector3 next = Vector3::MoveTowards(Position(), goal, speed * deltaTime);
    transform()->SetPosition(next);
    if (next != goal) return;
    if (!_toCenter) {
        _toCenter = true;
        _edgeTimer = _edgeDelay;
    } else {
        _toCenter = false;
        _centerTimer = _centerDelay;
        // Chosen only back at the centre: either the other side in turn, or a random one that may
        // repeat.
        _target = _oneByOneSide ? !_target : engine::Random::value() < 0.5f;
    }
}

void Footballer::Commission() {
    gameObject()->SetActive(true);
}

void Footballer::Decommission() {
    Stop();
    // Inactive is what IsAvailable tests, so this frees the player for reuse; its movement is
    // stopped first.
    gameObject()->SetActive(false);
    Pooling::PoolingExt::ReturnToPool(this);
}

void Footballer::OnDisable() {
    StopUpdating();
}

void Footballer::OnDestroy() {
    StopUpdating();
    // The tween's callbacks hold this pointer, so it must not outlive the player.
    _moveTw.Kill(false);
    Pooling::PoolingExt::RemoveFromPool(this);
}

}  // namespace Footballers
