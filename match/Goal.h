#pragma once
// The goal: a ball entering its mouth while it is ready scores; any other entry fails the stage.
// Its posts and net (GoalPost, GoalNet) bounce the ball back into play; the mouth trigger is a
// GoalMouth part that reports to the goal above it.
#include "content/TransformInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "framework/PooledComponent.h"
#include "framework/Subscription.h"

namespace BallControl {
class Ball;
}

namespace Goaling {

class Goal : public Pooling::PooledComponent {
public:
    enum class State { Undefined = 0, NotActive = 1, ReadyToScoreGoal = 2, ScoreGoal = 3 };

    void Init(const Configs::TransformInfo& transformInfo);
    void Activate();
    void Deactivate();
    void SetState(State state) { _state = state; }
    void SetScoreGoal();

    State CurrentState() const { return _state; }
    bool ReadyToScoreGoal() const { return _state == State::ReadyToScoreGoal; }
    engine::Vector3 Position() const;
    Configs::TransformInfo TransformInfo() const;

    // A ball entered the mouth.
    void OnBallEntered(BallControl::Ball* ball);

    // Pool element.
    bool IsAvailable() const override { return !gameObject()->activeSelf(); }
    void Commission() override;
    void Decommission() override;
    void OnDestroy() override;

    void Awake() override;

private:
    State _state = State::Undefined;
};

}  // namespace Goaling
