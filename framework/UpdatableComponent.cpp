/*
 * Registers a component with the passes of UpdateManager, using dynamic_cast to find which of the
 * three interfaces its concrete type implements.
 */
#include "framework/UpdatableComponent.h"

#include "framework/UpdateManager.h"

namespace UpdateSystem {

void UpdatableComponent::OnEnable() {
    if (auto* u = dynamic_cast<IUpdatable*>(this)) UpdateManager::StartUpdate(u);
    if (auto* f = dynamic_cast<IFixedUpdatable*>(this)) UpdateManager::StartFixedUpdate(f);
    if (auto* l = dynamic_cast<ILateUpdatable*>(this)) UpdateManager::StartLateUpdate(l);
}

void UpdatableComponent::OnDisable() {
    StopAll();
}

void UpdatableComponent::OnDestroy() {
    StopAll();
}

void UpdatableComponent::StopAll() {
    // The casts need the whole object: in this class's destructor the derived interfaces would
    // already be gone and nothing would be stopped.
    if (auto* u = dynamic_cast<IUpdatable*>(this)) UpdateManager::StopUpdate(u);
    if (auto* f = dynamic_cast<IFixedUpdatable*>(this)) UpdateManager::StopFixedUpdate(f);
    if (auto* l = dynamic_cast<ILateUpdatable*>(this)) UpdateManager::StopLateUpdate(l);
}

}  // namespace UpdateSystem
