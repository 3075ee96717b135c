#pragma once
// A footballer of the player's team. In a passing stage one attacker passes and another receives;
// in the last stage one shoots. The pass succeeds only if the ball reaches the receiver through a
// good zone of its ring.
//
// The stages are handed in by pointer and must outlive the attacker's part in them: the match flow
// keeps its stage list until the level is unloaded, and Deactivate and Decommission forget them.
#include <memory>

#include "content/FootballerInfo.h"
#include "content/GameFlowStage.h"
#include "content/GoalShooterConfig.h"
#include "content/PassingAttackerConfig.h"
#include "content/ReceivingAttackerConfig.h"
#include "engine/core/Object.h"
#include "engine/routine/RoutineHandle.h"
#include "match/Footballer.h"

namespace engine {
class Collider;
}
namespace Zones {
class ZonesCircle;
}
namespace UI {
class FootballerArrow;
}
namespace Stars {
class Star;
}

namespace Footballers {

class Attacker : public Footballer {
public:
    enum class State {
        Undefined = 0,
        NotActive = 1,
        PreparingToPass = 2,
        PreparingToReceive = 3,
        PreparingToShoot = 4,
        ReadyToPass = 5,
        ReadyToReceive = 6,
        ReadyToShoot = 7,
        Passing = 8,
        Receiving = 9,
        Shooting = 10
    };

    // A star linked to the ring sits this far out on it (ring units) and this high above it.
    static constexpr float kLinkedStarRadius = 50.0f;
    static constexpr float kLinkedStarHeight = 8.15f;

    // Template set-up.
    void SetZonesCircle(Zones::ZonesCircle* zonesCircle);
    void SetArrow(UI::FootballerArrow* arrow);
    void SetHasZonesCircle(bool value) { _hasZonesCircle = value; }

    void Init(const Configs::TransformInfo& transformInfo,
              const ::Footballers::FootballerInfo& footballerInfo,
              const ::Footballers::AttackerInfo& attackerInfo);

    const ::Footballers::AttackerInfo& AttackerInfo() const { return _attackerInfo; }
    State CurrentState() const { return _state; }
    bool ReadyToPass() const { return _state == State::ReadyToPass; }
    bool ReadyToReceive() const { return _state == State::ReadyToReceive; }
    bool ReadyToShoot() const { return _state == State::ReadyToShoot; }
    bool PreparingToPass() const { return _state == State::PreparingToPass; }
    bool PreparingToShoot() const { return _state == State::PreparingToShoot; }
    engine::Vector3 AttackerToBallDirection() const;
    Zones::ZonesCircle* ZonesCircle() const;
    UI::FootballerArrow* Arrow() const;
    Stars::Star* LinkedStar() const;
    const Configs::GameFlowStage* GameFlowStage() const { return _gameFlowStage; }
    const Configs::GameFlowStageShotOnGoal* ShotOnGoalStage() const { return _shotOnGoalStage; }

    void ActivatePasser(const Configs::GameFlowStage* gameFlowStage);
    void ActivateReceiver(const Configs::GameFlowStage* gameFlowStage);
    void ActivateGoalShooter(const Configs::GameFlowStageShotOnGoal* shotOnGoalStage);
    void Deactivate(bool wasPassed);
    void Pass();
    void Shoot();
    void PostPass();
    void LoadPassingAttackerConfig(const Configs::PassingAttackerConfig* config);
    void LoadReceivingAttackerConfig(const Configs::ReceivingAttackerConfig* config);
    void LoadGoalShooterConfig(const Configs::GoalShooterConfig* config);
    bool PassRecievingSuccessful(BallControl::Ball* ball, const Configs::ReceivingAttackerConfig* config,
                                 float& passQuality);
    void LinkStarToZonesCircle(Stars::Star* star, float angle);
    void ShowZonesCircle();
    void HideZonesCircle();
    void HideArrow();
    void DestroyStar();
    void ForceRotateTo(engine::Vector3 target);
    void StopStatePreparing();
    void SetState(State state) { _state = state; }

    // Pool element.
    void Commission() override;
    void Decommission() override;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Routine PreparingToPassRoutine();
    engine::Routine PreparingToReceiveRoutine();
    engine::Routine PreparingToShootRoutine();
    void KickShot();
    void SetReceiving(BallControl::Ball* ball, float passQuality);
    void OnBallContact(BallControl::Ball* ball);

    ::Footballers::AttackerInfo _attackerInfo;
    engine::Ref<Zones::ZonesCircle> _zonesCircle;
    engine::Ref<UI::FootballerArrow> _arrow;
    bool _hasZonesCircle = true;
    const Configs::GameFlowStage* _gameFlowStage = nullptr;
    const Configs::GameFlowStageShotOnGoal* _shotOnGoalStage = nullptr;
    engine::Ref<Stars::Star> _linkedStar;
    State _state = State::Undefined;
    engine::RoutineHandle _stateTransitionCor;
    bool _hasStar = false;
};

}  // namespace Footballers
