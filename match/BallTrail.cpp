/*
 * Switches the emission of one trail renderer, found in Awake unless it was set before; with no
 * renderer the switches do nothing and IsActive is false.
 */
#include "match/BallTrail.h"

#include "engine/core/GameObject.h"
#include "engine/render/TrailRenderer.h"

namespace BallControl {

void BallTrail::SetTrailRenderer(engine::TrailRenderer* trail) {
    _trail = trail;
}

engine::TrailRenderer* BallTrail::TrailRenderer() const {
    return _trail.get();
}

void BallTrail::Awake() {
    if (!_trail) _trail = GetComponentInChildren<engine::TrailRenderer>(true);
}

void BallTrail::Activate() {
    if (auto* t = _trail.get()) t->SetEmitting(true);
}

void BallTrail::Deactivate() {
    if (auto* t = _trail.get()) t->SetEmitting(false);
}

bool BallTrail::IsActive() const {
    auto* t = _trail.get();
    return t && t->emitting();
}

}  // namespace BallControl
