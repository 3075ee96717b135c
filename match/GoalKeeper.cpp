/*
 * Prepares a keeper for each level and answers the ball's touch. Awake subscribes him to the hub's
 * signals, Init places him and puts him in NotActive, and ActivateGoalKeeper makes him ready and
 * starts the movement his config asks for. OnTriggerEnter reads that state to decide whether a
 * touch also fails the stage. The star flag is shared through the runtime, while the star object
 * is held by the keeper that made it.
 */
#include "match/GoalKeeper.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "framework/Hub.h"
#include "match/Ball.h"
#include "match/GameManager.h"
#include "match/MatchInterface.h"

namespace Footballers {

using engine::Vector3;

namespace {

constexpr float kReboundLength = 3.0f;

// Shared by every keeper of the runtime.
struct KeeperStarState {
    bool isInstanseStar = false;
};

}  // namespace

bool GoalKeeper::IsInstanseStar() {
    return engine::Runtime::Current().State<KeeperStarState>().isInstanseStar;
}

void GoalKeeper::SetIsInstanseStar(bool value) {
    engine::Runtime::Current().State<KeeperStarState>().isInstanseStar = value;
}

void GoalKeeper::SetAnimator(engine::Animator* animator) {
    _animator = animator;
}

void GoalKeeper::SetTransformCap(engine::Transform* cap) {
    _transformCap = cap;
}

void GoalKeeper::SetJoin(engine::Transform* join) {
    _join = join;
}

void GoalKeeper::SetPlyer(engine::Transform* model) {
    _plyer = model;
}

void GoalKeeper::SetRagdollRigidbodies(std::vector<engine::Rigidbody*> bodies) {
    _ragdolRigidbodies.clear();
    for (auto* b : bodies)
        _ragdolRigidbodies.emplace_back(b);
}

engine::Transform* GoalKeeper::Plyer() const {
    return _plyer.get();
}

engine::Transform* GoalKeeper::TransformCap() const {
    return _transformCap.get();
}

engine::Animator* GoalKeeper::Animator() const {
    return _animator.get();
}

engine::GameObject* GoalKeeper::CarriedStar() const {
    return gm.get();
}

void GoalKeeper::Awake() {
    Footballer::Awake();
    if (!_animator) _animator = GetComponentInChildren<engine::Animator>(true);
    // Each handler fetches the animator again when the signal comes, because it may have been
    // destroyed since Awake.
    Data::Hub::Win()
        .Subscribe([this] {
            if (auto* a = _animator.get()) a->SetTrigger("Win");
        })
        .AddTo(this);
    Data::Hub::MoveLeft()
        .Subscribe([this] {
            if (auto* a = _animator.get()) {
                // The opposite flag is cleared first, so Left and Right are not both set.
                a->SetBool("Right", false);
                a->SetBool("Left", true);
            }
        })
        .AddTo(this);
    Data::Hub::MoveRight()
        .Subscribe([this] {
            if (auto* a = _animator.get()) {
                a->SetBool("Left", false);
                a->SetBool("Right", true);
            }
        })
        .AddTo(this);
    Data::Hub::SetPosKeeperStar()
        .Subscribe([this] {
            if (auto* star = gm.get()) star->transform()->SetRotation(engine::Quaternion::identity());
        })
        .AddTo(this);
    Data::Hub::Ragdoll()
        .Subscribe([this] {
            // The bodies are released to physics and the animator is switched off, so animation no
            // longer drives the pose.
            SetKeeperRagdoll();
            if (auto* a = _animator.get()) a->SetEnabled(false);
        })
        .AddTo(this);
}

void GoalKeeper::Init(const Configs::TransformInfo& transformInfo,
                      const ::Footballers::FootballerInfo& footballerInfo,
                      const ::Footballers::GoalKeeperInfo& goalKeeperInfo) {
    Footballer::Init(transformInfo, footballerInfo);
    _goalKeeperInfo = goalKeeperInfo;
    // A keeper placed for a level has not been made ready yet, whatever the pool's last level left:
    // a ball touching him before the shot stage fails the stage on every level alike.
    _state = State::NotActive;
    engine::Transform* cap = _transformCap ? _transformCap.get() : transform();
    Data::Hub::SetPosition().Fire(cap->position(), gameObject());
    // The flag lets one keeper at a time take the star: the first Init that finds it clear raises
    // it, and later ones skip this block until it is cleared.
    if (!IsInstanseStar()) {
        if (auto* old = gm.get()) engine::Destroy(old);
        gm = nullptr;
        SetIsInstanseStar(true);
        engine::Transform* join = _join ? _join.get() : transform();
        if (_star) {
            if (engine::GameObject* star =
                    engine::Instantiate(*_star, join->position(), engine::Quaternion::identity())) {
                star->transform()->SetParent(join, true);
                gm = star;
            }
        }
    }
}

void GoalKeeper::ActivateGoalKeeper(const Configs::GameFlowStageShotOnGoal* shotOnGoalStage) {
    // Cleared before the config is loaded, because footballers hold their side-to-side walks while
    // it is set.
    GM::StopMoveFlag::Set(false);
    _state = State::ReadyToSave;
    _shotOnGoalStage = shotOnGoalStage;
    LoadGoalKeeperConfig(shotOnGoalStage ? shotOnGoalStage->GoalKeeperConfig.get() : nullptr);
}

// The config's type picks the movement; one of neither kind starts none, so the keeper is ready
// but gets no new movement.
void GoalKeeper::LoadGoalKeeperConfig(const Configs::GoalKeeperConfig* config) {
    if (auto* moving = Configs::As<Configs::GoalKeeperMovingConfig>(config)) {
        MoveFromSideToSideByX(moving->MovingShiftFromCenter, moving->MovingSpeed);
        // Gives the walk's animation a starting direction; the hub's MoveLeft and MoveRight
        // signals flip it later.
        if (auto* a = _animator.get()) a->SetBool("Right", true);
    } else if (auto* dodge = Configs::As<Configs::GoalKeeperPenaltyMovingConfig>(config)) {
        MovePenalty(dodge->OneByOneSide, dodge->MovingShiftFromCenter, dodge->MovingSpeedFromCenter,
                    dodge->MovingSpeedToCenter, dodge->CenterTime, dodge->EdgeTime, dodge->StartSide,
                    dodge->UseLocalDirections);
    }
}

void GoalKeeper::SetKeeperRagdoll() {
    for (auto& body : _ragdolRigidbodies)
        if (auto* b = body.get()) b->SetIsKinematic(false);
}

void GoalKeeper::OnTriggerEnter(engine::Collider* other) {
    BallControl::Ball* ball = BallControl::Ball::FromCollider(other);
    if (!ball) return;
    // Both are recorded before StageFail, which can change the ball: a null handle then means it
    // was destroyed, and a free ball that now follows must not be knocked away.
    engine::Ref<BallControl::Ball> keep(ball);
    const bool wasFollowing = ball->IsFollowing();
    if (_state != State::ReadyToSave) {
        if (auto* manager = GM::GameManager::Instance()) manager->StageFail();
    }
    // A replayed stage may have taken the ball back already.
    if (!keep || (!wasFollowing && ball->IsFollowing())) return;
    const Vector3 direction = ball->GetBounceReflectionDirection(Position());
    const Vector3 ballPos = ball->Position();
    // The target takes the ball's x and z and the keeper's height, then goes three units along the
    // bounce: a ball at (2, 1, 40), a keeper at height 0 and direction (0, 0, -1) give (2, 0, 37).
    const Vector3 expected = Vector3{ballPos.x, Position().y, ballPos.z} + direction * kReboundLength;
    ball->MoveInDirection(direction, expected, false, true);
}

}  // namespace Footballers
