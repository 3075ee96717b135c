#pragma once
// An opposing field player. Active from the level's start (it stops the ball even before its stage
// runs); its stage makes it move by its config, and the end of the stage lets the ball through.
#include <functional>
#include <memory>

#include "content/DefenderConfig.h"
#include "content/FootballerInfo.h"
#include "content/GameFlowStage.h"
#include "engine/core/Object.h"
#include "match/Footballer.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
}  // namespace engine

namespace Footballers {

class Attacker;

class Defender : public Footballer {
public:
    enum class State { Undefined = 0, NotActive = 1, Active = 2 };

    // Template set-up.
    void SetTrail(engine::GameObject* trail);
    void SetAnimator(engine::Animator* animator);

    void Init(const Configs::TransformInfo& transformInfo,
              const ::Footballers::FootballerInfo& footballerInfo,
              const ::Footballers::DefenderInfo& defenderInfo);

    const ::Footballers::DefenderInfo& DefenderInfo() const { return _defenderInfo; }
    void SetDefenderInfo(const ::Footballers::DefenderInfo& info) { _defenderInfo = info; }
    State CurrentState() const { return _state; }
    engine::Animator* Animator() const;
    Attacker* TargetAttacker() const;

    void Activate(const Configs::GameFlowStage* gameFlowStage,
                  std::shared_ptr<const Configs::DefenderConfig> config);
    void Activate(const Configs::GameFlowStageShotOnGoal* shotOnGoalStage,
                  std::shared_ptr<const Configs::DefenderConfig> config);
    void SetStateActive();
    void LoadConfig(const Configs::DefenderConfig* config);
    void Deactivate();
    void ActivateTrail(bool value);
    void SetState(State state) { _state = state; }

    void Decommission() override;

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    ::Footballers::DefenderInfo _defenderInfo;
    engine::Ref<engine::GameObject> _trail;
    engine::Ref<engine::Animator> _animator;
    const Configs::GameFlowStage* _gameFlowStage = nullptr;
    const Configs::GameFlowStageShotOnGoal* _shotOnGoalStage = nullptr;
    std::shared_ptr<const Configs::DefenderConfig> _config;
    State _state = State::Undefined;
    engine::Ref<Attacker> _targetAttacker;
    std::function<engine::Vector3()> _positionDelegate;
    bool _end = false, _first = false, _second = false;
    float _waitLeft = 0.0f;  // a run that waits: seconds until it starts
    float _waitSpeed = 0.0f;
};

}  // namespace Footballers
