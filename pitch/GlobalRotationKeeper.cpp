/*
 * Reapplies a world rotation on every update; angles set after Start have no effect.
 */
#include "pitch/GlobalRotationKeeper.h"

#include "engine/core/Transform.h"

namespace Utility {

void GlobalRotationKeeper::Start() {
    _rot = engine::Quaternion::Euler(_euler);
}

void GlobalRotationKeeper::Update() {
    transform()->SetRotation(_rot);
}

}  // namespace Utility
