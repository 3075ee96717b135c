#pragma once
// Common base of every player on the pitch: placement from the level data, the ball it holds, the
// aiming points other players use, the turns, and the movements the behaviour configs ask for. It
// takes per-frame work only while a chase, a side-to-side walk or a penalty dodge runs; the path
// walk is a tween.
#include <functional>
#include <vector>

#include "content/DefenderConfig.h"
#include "content/FootballerInfo.h"
#include "content/TransformInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "framework/IUpdatable.h"
#include "framework/PooledComponent.h"

namespace BallControl {
class Ball;
class BallPlace;
}  // namespace BallControl

namespace Footballers {

class Footballer : public Pooling::PooledComponent, public UpdateSystem::IUpdatable {
public:
    // Turns of players preparing to play, degrees per second.
    static constexpr float kRotationSpeed = 250.0f;
    // How close (in x) to the path's first or second point a path walk counts as at that end.
    static constexpr float kPathEndMargin = 0.1f;

    // Template set-up.
    void SetMale(bool male) { _male = male; }
    bool Male() const { return _male; }
    void SetDistanceToSlideTackle(float distance) { _distanceToSlideTackle = distance; }
    float DistanceToSlideTackle() const { return _distanceToSlideTackle; }
    void SetBallPlace(BallControl::BallPlace* ballPlace);

    void Init(const Configs::TransformInfo& transformInfo,
              const ::Footballers::FootballerInfo& footballerInfo);

    engine::Transform* Transform() const { return transform(); }
    engine::Vector3 Position() const;
    const ::Footballers::FootballerInfo& FootballerInfo() const { return _footballerInfo; }
    const Configs::TransformInfo& TransformInfo() const { return _transformInfo; }
    Configs::TransformInfo SceneTransformInfo() const;
    BallControl::BallPlace* BallPlace() const;
    // Horizontal distance between the player and its ball place.
    float DistToBallPlace() const;

    // The ball this player holds, or none.
    BallControl::Ball* AttachedBall() const;

    void AttachBall(BallControl::Ball* ball, bool force);
    void DetachBall();
    // Where a ball kicked from `ballStartPoint` should arrive at this player.
    engine::Vector3 GetBallReceivingPoint(engine::Vector3 ballStartPoint);
    // Where a tackling defender runs to: in front of this player, towards its ball place.
    engine::Vector3 GetSlideTacklePoint() const;

    void Stop();
    void ReturnToInitial();
    void MoveByPath(const std::vector<engine::Vector3>& points, float speed, bool loop);
    void MoveTo(std::function<engine::Vector3()> target, float speed);
    void MoveFromSideToSideByX(float distance, float speed);
    void MovePenalty(bool oneByOneSide, float movingShiftFromCenter, float movingSpeedFromCenter,
                     float movingSpeedToCenter, float centerTime, float edgeTime,
                     Configs::PenaltyMovingSide startSide, bool useLocalDirections);
    engine::TweenHandle MoveTo(engine::Vector3 position, float speed);
    engine::TweenHandle Rotate(engine::Quaternion rotation);
    engine::TweenHandle RotateTo(engine::Transform* target);
    void RotateBallPlaceAroundFootballer(float speed, bool clockwise, float angleLimit,
                                         std::function<bool()> endCondition);
    void LaunchOblateAnimation();

    // Movement state, for tests and tools.
    bool IsMovingTowards() const { return _doMoveTowards; }
    bool IsMovingOnX() const { return _doMoveOnX; }
    bool IsMovingPenalty() const { return _doMovePenalty; }
    bool IsWalkingPath() const;
    bool PenaltyTarget() const { return _target; }
    bool PenaltyToCenter() const { return _toCenter; }
    float CenterTimer() const { return _centerTimer; }
    float EdgeTimer() const { return _edgeTimer; }
    engine::Vector3 FirstPoint() const { return _x1; }
    engine::Vector3 SecondPoint() const { return _x2; }

    // Pool element.
    bool IsAvailable() const override { return !gameObject()->activeSelf(); }
    void Commission() override;
    void Decommission() override;
    void OnDestroy() override;

    void OnSystemUpdate(float deltaTime) override;
    void Awake() override;
    void OnDisable() override;

protected:
    void StartUpdating();
    void StopUpdating();

    ::Footballers::FootballerInfo _footballerInfo;
    Configs::TransformInfo _transformInfo;
    bool _male = true;
    float _distanceToSlideTackle = 4.5f;
    engine::Ref<BallControl::BallPlace> _ballPlace;
    bool _hasScaleAnimator = false;
    engine::Ref<BallControl::Ball> _attachedBall;

private:
    void StepMoveTowards(float deltaTime);
    void StepMoveOnX(float deltaTime);
    void StepPenalty(float deltaTime);
    void OnPathUpdate();

    engine::TweenHandle _moveTw;
    std::vector<engine::Vector3> _path;
    float _speed = 0.0f;
    bool _loop = false;
    std::function<void()> _moveToLoop;
    std::function<engine::Vector3()> _moveFunc;
    float _moveSpeed = 0.0f;
    bool _doMoveTowards = false;
    bool _target = false;
    engine::Vector3 _x1, _x2;
    bool _doMoveOnX = false;
    bool _oneByOneSide = false;
    bool _doMovePenalty = false;
    engine::Vector3 _centerPos;
    float _centerDelay = 0.0f, _edgeDelay = 0.0f;
    float _centerTimer = 0.0f, _edgeTimer = 0.0f;
    float _movingSpeedFromCenter = 0.0f, _movingSpeedToCenter = 0.0f;
    bool _toCenter = false;
    bool _updating = false;
};

}  // namespace Footballers
