/*
 * Places a shadow under its object through the update manager's late updates. Enabling registers
 * it once an object is set, and disabling or destroying unregisters it; _registered keeps either
 * step from being done twice in a row.
 */
#include "pitch/Shadow.h"

#include "engine/core/Transform.h"
#include "framework/UpdateManager.h"

namespace Effects {

void Shadow::SetObject(engine::Transform* objectTr) {
    _objectTr = objectTr;
    _hasObjectTrm = objectTr != nullptr;
    // Set after it was enabled (set-up by code rather than a template): register now.
    if (isActiveAndEnabled()) OnEnable();
}

void Shadow::SetInitialScale(float scale) {
    _initialScale = scale;
    _initialScaleSet = true;
}

void Shadow::Awake() {
    // Only x is read, since the shadow is scaled uniformly.
    if (!_initialScaleSet) _initialScale = transform()->localScale().x;
}

void Shadow::OnEnable() {
    if (_hasObjectTrm && !_registered) {
        UpdateSystem::UpdateManager::StartLateUpdate(this);
        _registered = true;
    }
}

void Shadow::OnSystemLateUpdate(float) {
    engine::Transform* object = _objectTr.get();
    if (!object) return;
    const engine::Vector3 p = object->position();
    engine::Transform* t = transform();
    t->SetPosition(engine::Vector3{p.x, _fixedPosY, p.z} + _offset);
    t->SetRotation(engine::Quaternion::identity());
    // With heights 0.5 and 10, an object at 5.25 is halfway up, so the shadow has half its initial
    // size.
    const float s = engine::Mathf::Lerp(
        _initialScale, 0.0f, engine::Mathf::InverseLerp(_objectGroundY, _objectVisibleShadowMaxY, p.y));
    t->SetLocalScale({s, s, s});
}

void Shadow::StopUpdating() {
    if (!_registered) return;
    UpdateSystem::UpdateManager::StopLateUpdate(this);
    _registered = false;
}

void Shadow::OnDisable() {
    StopUpdating();
}
void Shadow::OnDestroy() {
    StopUpdating();
}

}  // namespace Effects
