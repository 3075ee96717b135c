#pragma once
// The opposing keeper. It guards the goal in the shot stage: a ball touching him bounces off, and
// one touching him before he was made ready fails the stage. The goal hangs under his object.
#include <vector>

#include "content/FootballerInfo.h"
#include "content/GameFlowStage.h"
#include "content/GoalKeeperConfig.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "match/Footballer.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace Footballers {

class GoalKeeper : public Footballer {
public:
    enum class State { Undefined = 0, NotActive = 1, PreparingToSave = 2, ReadyToSave = 3, Saving = 4 };

    // A carried star object exists (shared by every keeper); cleared when a goal is scored.
    static bool IsInstanseStar();
    static void SetIsInstanseStar(bool value);

    // Template set-up.
    void SetAnimator(engine::Animator* animator);
    void SetTransformCap(engine::Transform* cap);
    void SetJoin(engine::Transform* join);
    void SetStarTemplate(const engine::Template* star) { _star = star; }
    void SetPlyer(engine::Transform* model);
    void SetRagdollRigidbodies(std::vector<engine::Rigidbody*> bodies);

    void Init(const Configs::TransformInfo& transformInfo,
              const ::Footballers::FootballerInfo& footballerInfo,
              const ::Footballers::GoalKeeperInfo& goalKeeperInfo);

    const ::Footballers::GoalKeeperInfo& GoalKeeperInfo() const { return _goalKeeperInfo; }
    bool ReadyToSave() const { return _state == State::ReadyToSave; }
    State CurrentState() const { return _state; }
    engine::Transform* Plyer() const;
    engine::Transform* TransformCap() const;
    engine::Animator* Animator() const;
    // The carried star object, if this keeper made one.
    engine::GameObject* CarriedStar() const;

    void ActivateGoalKeeper(const Configs::GameFlowStageShotOnGoal* shotOnGoalStage);
    void LoadGoalKeeperConfig(const Configs::GoalKeeperConfig* config);
    void SetKeeperRagdoll();
    void SetState(State state) { _state = state; }

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    ::Footballers::GoalKeeperInfo _goalKeeperInfo;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Transform> _transformCap;
    engine::Ref<engine::Transform> _join;
    const engine::Template* _star = nullptr;
    engine::Ref<engine::Transform> _plyer;
    engine::Quaternion _starRotation;
    engine::Ref<engine::GameObject> gm;
    std::vector<engine::Ref<engine::Rigidbody>> _ragdolRigidbodies;
    State _state = State::Undefined;
    const Configs::GameFlowStageShotOnGoal* _shotOnGoalStage = nullptr;
};

}  // namespace Footballers
