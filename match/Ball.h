#pragma once
// The ball: held (it follows a footballer's ball place), flying (to a point, or in a direction with
// falling bounces), or stopped. A flight nobody catches fails the stage once the ball has been free
// for longer than the config's ResetTime.
//
// The flight is stepped from the ball's own update rather than by a routine: its first step runs in
// the kick's call, later steps once a frame, and nothing is allocated per kick.
#include <cstdint>
#include <memory>

#include "content/BallConfig.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/IUpdatable.h"
#include "framework/PooledComponent.h"
#include "framework/Signal.h"

namespace engine {
class Collider;
class Renderer;
class Rigidbody;
class Transform;
class AnimationCurve;
}  // namespace engine

namespace BallControl {

class BallTrail;

class Ball : public Pooling::PooledComponent, public UpdateSystem::IUpdatable {
public:
    enum class State { Undefined = 0, Stopped = 1, Free = 2, Following = 3 };

    // Speed the ball moves towards a ball place it follows without snapping, units per second.
    static constexpr float kFollowSpeed = 20.0f;
    // A bouncing flight whose next leg would start at this speed or below fails the stage.
    static constexpr float kMinBounceSpeed = 0.1f;
    // Height a flight whose height curve ends at 0 comes down to (the ball's radius on the ground).
    static constexpr float kGroundHeight = 0.7f;

    // The ball bounced: off an obstacle, or on the ground between two legs of a bouncing flight.
    // Carries the speed it leaves with (units per second). One signal per runtime, for the sound.
    static SignalsFramework::Signal<float>& Bounced();

    // The ball of an object hit by a trigger contact: on the collider's object or above it.
    static Ball* FromCollider(const engine::Collider* other);

    // Template set-up.
    void SetConfig(std::shared_ptr<const Configs::BallConfig> config);
    const Configs::BallConfig& Config() const;
    void SetTrail(BallTrail* trail);
    void SetRenderer(engine::Renderer* renderer);

    State CurrentState() const { return _currentState; }
    bool IsFollowing() const { return _currentState == State::Following; }
    engine::Vector3 Position() const;
    bool IsVisible() const;
    // Horizontal unit direction of the current or last leg; zero while held.
    engine::Vector3 LastDirection() const { return _lastDirection; }
    float LastSpeed() const { return _lastSpeed; }
    float StateTimer() const { return _stateTimer; }
    engine::Transform* FollowTarget() const;
    // A flight (targeted leg or bouncing series) is running.
    bool IsFlying() const { return _flight != Flight::None; }

    // Stars may be collected by this ball; set by the match flow.
    bool StarCollectionAllowed = true;

    void Follow(engine::Transform* target, bool force);
    void MoveToPosition(engine::Vector3 position, bool powerful, bool force);
    void MoveInDirection(engine::Vector3 direction, engine::Vector3 expectedTargetPos, bool powerful,
                         bool useLastSpeedAsStart);
    void Stop();
    void SetState(State state);
    engine::Vector3 GetBounceReflectionDirection(engine::Vector3 otherPosition) const;
    void DoStageFail();

    // Pool element.
    bool IsAvailable() const override;
    void Commission() override;
    void Decommission() override;
    void OnDestroy() override;

    void OnSystemUpdate(float deltaTime) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Flight { None, Targeted, Bouncing };

    struct Leg {
        engine::Vector3 target;
        engine::Vector3 startPos;
        engine::Vector3 direction;
        engine::Vector3 across;
        float length = 0.0f;
        float startSpeed = 0.0f;
        const engine::AnimationCurve* speedCurve = nullptr;
        const engine::AnimationCurve* heightCurve = nullptr;
        bool movingForward = false;
        bool toGround = false;
    };

    enum class LegResult { Running, Arrived, Ended };

    void TrailOn();
    void TrailOff();
    // Places the ball without sweeping its collider along the jump.
    void Teleport(engine::Vector3 position);
    void StartLeg(engine::Vector3 target, float startSpeed, bool powerful);
    // One frame of the running leg.
    LegResult StepLeg(float deltaTime);
    // Starts the next leg of a bouncing series (or fails the series) and makes the leg's first step.
    void BounceLoop(float deltaTime);
    void DecayBounce();
    void StepFlight(float deltaTime);
    void EndFlight();
    // Ends the flight and reports the failed stage; false when the report re-kicked or stopped the
    // ball (a replayed stage takes it back).
    bool FailFromFlight();

    std::shared_ptr<const Configs::BallConfig> _config;
    engine::Ref<BallTrail> _trail;
    engine::Ref<engine::Renderer> _renderer;
    engine::Ref<engine::Rigidbody> _body;
    State _currentState = State::Undefined;
    engine::Vector3 _lastDirection;
    float _stateTimer = 0.0f;
    float _lastSpeed = 0.0f;
    bool _follow = false;
    bool _forceFollow = false;
    engine::Ref<engine::Transform> _followTarget;

    Flight _flight = Flight::None;
    Leg _leg;
    bool _legRunning = false;
    // The last leg ended in its first step; the series goes on next frame.
    bool _waitingNextBounce = false;
    // Bouncing series: the kick direction, the next leg's length and start speed, the curves.
    engine::Vector3 _bounceDirection;
    float _bounceLength = 0.0f;
    float _bounceSpeed = 0.0f;
    bool _powerful = false;
    // Frame of the last step made, so a flight started during a frame is not stepped twice in it.
    int64_t _steppedFrame = -1;
    // Bumped whenever a flight starts or stops: a failure report that re-kicks or stops the ball
    // must not let the old flight carry on.
    uint32_t _flightSerial = 0;
    // The free ball's watch has reported its failure for the current kick.
    bool _resetFailReported = false;
    bool _registered = false;
};

}  // namespace BallControl
