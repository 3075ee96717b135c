/*
 * Runs an opposing player that moves as its stage's config says and knocks the ball away on
 * contact. Init makes it active without starting a movement; Activate stores the stage and config,
 * and LoadConfig picks a looped path walk, a run at an attacker or a penalty dodge, which
 * Footballer carries out. The movements report back through Hub signals that drive the animator,
 * while FixedUpdate counts down a delayed run and sets triggers from the current state.
 */
#include "match/Defender.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/Hub.h"
#include "match/Attacker.h"
#include "match/Ball.h"
#include "match/GameManager.h"

namespace Footballers {

using engine::Vector3;

namespace {
// Distance from the contact point to the point where a bounced ball is expected.
constexpr float kReboundLength = 3.0f;
}

void Defender::SetTrail(engine::GameObject* trail) {
    _trail = trail;
}

void Defender::SetAnimator(engine::Animator* animator) {
    _animator = animator;
}

engine::Animator* Defender::Animator() const {
    return _animator.get();
}

Attacker* Defender::TargetAttacker() const {
    return _targetAttacker.get();
}

void Defender::Awake() {
    Footballer::Awake();
    if (!_animator) _animator = GetComponentInChildren<engine::Animator>(true);
    // The animation signals reach every defender, whichever one's movement fired them.
    Data::Hub::StartAnim()
        .Subscribe([this] {
            if (auto* a = _animator.get()) a->SetTrigger("Start");
        })
        .AddTo(this);
    Data::Hub::SetIdleDefender()
        .Subscribe([this] {
            // Ends the run-up, otherwise FixedUpdate would set "RunUp" again on its next step.
            _second = false;
            if (auto* a = _animator.get()) a->SetTrigger("End");
        })
        .AddTo(this);
    Data::Hub::MoveLeftDefender()
        .Subscribe([this] {
            if (auto* a = _animator.get()) {
                a->SetBool("Right", false);
                a->SetBool("Left", true);
            }
        })
        .AddTo(this);
    Data::Hub::MoveRightDefender()
        .Subscribe([this] {
            if (auto* a = _animator.get()) {
                a->SetBool("Left", false);
                a->SetBool("Right", true);
            }
        })
        .AddTo(this);
}

void Defender::Init(const Configs::TransformInfo& transformInfo,
                    const ::Footballers::FootballerInfo& footballerInfo,
                    const ::Footballers::DefenderInfo& defenderInfo) {
    Footballer::Init(transformInfo, footballerInfo);
    _state = State::Active;
    _defenderInfo = defenderInfo;
    // Built once: it reads _targetAttacker at each call, so LoadConfig can change the target
    // without replacing it.
    if (!_positionDelegate) {
        // Without an attacker to run at (a player missing from the level) the defender holds its ground.
        _positionDelegate = [this] {
            Attacker* target = _targetAttacker.get();
            return target ? target->GetSlideTacklePoint() : Position();
        };
    }
}

void Defender::Activate(const Configs::GameFlowStage* gameFlowStage,
                        std::shared_ptr<const Configs::DefenderConfig> config) {
    // The stage is a borrowed pointer, dropped in Deactivate and Decommission, while the config is
    // shared. Both must be stored before SetStateActive, because LoadConfig reads them.
    _config = std::move(config);
    _gameFlowStage = gameFlowStage;
    SetStateActive();
}

void Defender::Activate(const Configs::GameFlowStageShotOnGoal* shotOnGoalStage,
                        std::shared_ptr<const Configs::DefenderConfig> config) {
    _shotOnGoalStage = shotOnGoalStage;
    _config = std::move(config);
    SetStateActive();
}

// Also restarts the movement from the initial place, since it loads the stored config again.
void Defender::SetStateActive() {
    _state = State::Active;
    ActivateTrail(true);
    LoadConfig(_config.get());
}

// Cancels a pending wait first, so a delayed run from an earlier config cannot start over the new
// movement. A config of none of the three kinds leaves the current movement as it is.
void Defender::LoadConfig(const Configs::DefenderConfig* config) {
    _waitLeft = 0.0f;
    if (auto* path = Configs::As<Configs::DefenderMoveByPathConfig>(config)) {
        Stop();
        ReturnToInitial();
        MoveByPath(_defenderInfo.PathPoints, path->Speed, true);
        _first = true;
    } else if (auto* run = Configs::As<Configs::DefenderMoveToAttackerConfig>(config)) {
        Stop();
        ReturnToInitial();
        // A shot-on-goal stage takes precedence over a passing stage; with neither, the target is
        // null and the position delegate returns the defender's own place.
        if (_shotOnGoalStage)
            _targetAttacker = _shotOnGoalStage->ShootingAttacker.get();
        else
            _targetAttacker = _gameFlowStage ? _gameFlowStage->PassingAttacker.get() : nullptr;
        if (run->WaitTime > 0.0f) {
            // Holds its ground first; FixedUpdate starts the run.
            _waitLeft = run->WaitTime;
            _waitSpeed = run->Speed;
        } else {
            MoveTo(_positionDelegate, run->Speed);
            _second = true;
        }
    } else if (auto* dodge = Configs::As<Configs::DefenderPenaltyMovingConfig>(config)) {
        Stop();
        ReturnToInitial();
        MovePenalty(dodge->OneByOneSide, dodge->MovingShiftFromCenter, dodge->MovingSpeedFromCenter,
                    dodge->MovingSpeedToCenter, dodge->CenterTime, dodge->EdgeTime, dodge->StartSide,
                    dodge->UseLocalDirections);
    }
}

void Defender::Deactivate() {
    _gameFlowStage = nullptr;
    _shotOnGoalStage = nullptr;
    _config = nullptr;
    _waitLeft = 0.0f;
    ActivateTrail(false);
    // From here OnTriggerEnter ignores the ball, and the next FixedUpdate clears the run flags and
    // sets "End".
    _state = State::NotActive;
    Footballer::Stop();
}

void Defender::ActivateTrail(bool value) {
    if (auto* trail = _trail.get()) trail->SetActive(value);
}

void Defender::Decommission() {
    _waitLeft = 0.0f;
    _shotOnGoalStage = nullptr;
    _gameFlowStage = nullptr;
    Footballer::Decommission();
}

// Counts the wait down in fixed steps and starts the run on the step that reaches zero. With a
// wait of 0.5 and steps of 0.2, the rest goes 0.3, 0.1, -0.1, so the run starts on the third step.
void Defender::FixedUpdate() {
    if (_waitLeft > 0.0f && _state == State::Active) {
        _waitLeft -= engine::Time::fixedDeltaTime();
        if (_waitLeft <= 0.0f) {
            _waitLeft = 0.0f;
            MoveTo(_positionDelegate, _waitSpeed);
            _second = true;
        }
    }
    _end = _state == State::NotActive;
    if (_state != State::Active) _first = _second = false;
    engine::Animator* a = _animator.get();
    // The wait and the flags are handled above, so a defender without an animator still runs on
    // time.
    if (!a) return;
    if (_state == State::NotActive) a->SetTrigger("End");
    if (_first) a->SetTrigger("Start");
    if (_second) a->SetTrigger("RunUp");
}

void Defender::OnTriggerEnter(engine::Collider* other) {
    BallControl::Ball* ball = BallControl::Ball::FromCollider(other);
    if (!ball || _state != State::Active) return;
    // Must be read before DetachBall, so that it describes the ball as it was on contact.
    const bool wasFree = ball->CurrentState() == BallControl::Ball::State::Free;
    if (auto* gm = GM::GameManager::Instance()) gm->DetachBall();
    const Vector3 direction = ball->GetBounceReflectionDirection(Position());
    const Vector3 ballPos = ball->Position();
    // The expected point takes the defender's height, not the ball's. A ball at (1, 0.5, 4)
    // bouncing along (0, 0, -1) off a defender at height 0 is expected at (1, 0, 1).
    const Vector3 expected = Vector3{ballPos.x, Position().y, ballPos.z} + direction * kReboundLength;
    ball->MoveInDirection(direction, expected, false, wasFree);
}

}  // namespace Footballers
