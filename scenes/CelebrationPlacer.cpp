/*
 * Follows the match through two hub events: a level start moves this object behind the goal and
 * hides its models, and a win shows them. Hiding switches off the renderers, not the objects.
 */
#include "scenes/CelebrationPlacer.h"

#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "framework/Hub.h"
#include "match/GameManager.h"
#include "match/Goal.h"

namespace Scenes {

void CelebrationPlacer::Awake() {
    Data::Hub::LevelStarted()
        .Subscribe([this] {
            Place();
            SetModelsShown(false);
        })
        .AddTo(this);
    Data::Hub::Win().Subscribe([this] { SetModelsShown(true); }).AddTo(this);
    // Covers the time before the first level start.
    SetModelsShown(false);
}

void CelebrationPlacer::SetModelsShown(bool shown) {
    _shown = shown;
    std::vector<engine::MeshRenderer*> renderers;
    gameObject()->GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
    for (engine::MeshRenderer* r : renderers)
        r->SetEnabled(shown);
}

void CelebrationPlacer::Place() {
    GM::GameManager* gm = GM::GameManager::Instance();
    Goaling::Goal* goal = gm ? gm->Goal() : nullptr;
    // Without a goal the object stays at its last position.
    if (!goal) return;
    transform()->SetPosition(goal->transform()->position() + kOffsetFromGoal);
}

}  // namespace Scenes
