#include "match/Goal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/Hub.h"
#include "framework/PoolingExt.h"
#include "match/Ball.h"
#include "match/GameManager.h"
#include "match/GoalKeeper.h"
#include "pitch/Vibration.h"
#include "profile/PlayerProfile.h"

namespace Goaling {

void Goal::Awake() {
    // The keeper announces where the goal belongs (under his cap point). The goal takes that place
    // but stays on the pitch: hung under the keeper it would slide along with his walk.
    Data::Hub::SetPosition()
        .Subscribe(
            [this](const SignalsFramework::NonAllocTuple<engine::Vector3, engine::GameObject*>& value) {
                transform()->SetPosition(value.X1);
            })
        .AddTo(this);
}

void Goal::Init(const Configs::TransformInfo& transformInfo) {
    transform()->SetPositionAndRotation(transformInfo.Position, transformInfo.Rotation);
}

void Goal::Activate() {
    _state = State::ReadyToScoreGoal;
}

void Goal::Deactivate() {
    _state = State::NotActive;
}

void Goal::SetScoreGoal() {
    _state = State::NotActive;
    if (auto* gm = GM::GameManager::Instance()) {
        gm->ScoreGoal();
        gm->StageComplete();
    }
}

engine::Vector3 Goal::Position() const {
    return transform()->position();
}

Configs::TransformInfo Goal::TransformInfo() const {
    return {transform()->position(), transform()->rotation()};
}

void Goal::OnBallEntered(BallControl::Ball* ball) {
    if (!ball) return;
    if (_state != State::ReadyToScoreGoal) {
        // A pass or rebound into the goal before the shot, or a second entry.
        if (auto* gm = GM::GameManager::Instance()) gm->StageFail();
        return;
    }
    _state = State::ScoreGoal;
    // The win is decided: nothing the ball touches from now on counts for the level.
    ball->StarCollectionAllowed = false;
    SetScoreGoal();
    Data::Hub::Win().Fire();
    auto* profile = PlayerControl::PlayerProfile::Instance();
    if (profile && profile->VibrationEnabled()) Sounds::Haptics::Heavy();
    Footballers::GoalKeeper::SetIsInstanseStar(false);
}

void Goal::Commission() {
    gameObject()->SetActive(true);
}

void Goal::Decommission() {
    gameObject()->SetActive(false);
    Pooling::PoolingExt::ReturnToPool(this);
}

void Goal::OnDestroy() {
    Pooling::PoolingExt::RemoveFromPool(this);
}

}  // namespace Goaling
