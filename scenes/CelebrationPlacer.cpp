#include "scenes/CelebrationPlacer.h"

#include "engine/core/Transform.h"
#include "framework/Hub.h"
#include "match/GameManager.h"
#include "match/Goal.h"

namespace Scenes {

void CelebrationPlacer::Awake() {
    Data::Hub::LevelStarted().Subscribe([this] { Place(); }).AddTo(this);
}

void CelebrationPlacer::Place() {
    GM::GameManager* gm = GM::GameManager::Instance();
    Goaling::Goal* goal = gm ? gm->Goal() : nullptr;
    if (!goal) return;
    transform()->SetPosition(goal->transform()->position() + kOffsetFromGoal);
}

}  // namespace Scenes
