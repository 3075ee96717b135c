/*
 * Runs a pooled effect through its cycle: Commission resets the emission switches and activates
 * the object, Decommission deactivates it and hands it to the pooler chosen by _useAutoPooler. The
 * particle systems are held through weak references, so each loop skips those already destroyed.
 */
#include "framework/ParticleObject.h"

#include "engine/core/GameObject.h"
#include "framework/PoolingExt.h"

namespace Pooling {

void ParticleObject::SetParticleSystems(std::vector<engine::ParticleSystem*> systems) {
    _particleSystems.clear();
    for (engine::ParticleSystem* ps : systems)
        _particleSystems.emplace_back(ps);
}

void ParticleObject::ParentTo(engine::Transform* parent) {
    transform()->SetParent(parent, true);
}

void ParticleObject::ParentTo(engine::Transform* parent, engine::Vector3 localPos) {
    transform()->SetParent(parent, true);
    // Set after re-parenting, since the local position is relative to the new parent and keeping
    // the world placement would overwrite it.
    transform()->SetLocalPosition(localPos);
}

void ParticleObject::SetWorldSpace() {
    for (auto& ref : _particleSystems)
        if (engine::ParticleSystem* ps = ref.get())
            ps->SetSimulationSpace(engine::ParticleSystem::SimulationSpace::World);
}

void ParticleObject::SetEmission(bool enabled) {
    for (auto& ref : _particleSystems)
        if (engine::ParticleSystem* ps = ref.get()) ps->SetEmissionEnabled(enabled);
}

// With no systems, or only destroyed ones, the effect counts as available.
bool ParticleObject::IsAvailable() const {
    for (const auto& ref : _particleSystems) {
        const engine::ParticleSystem* ps = ref.get();
        if (ps && ps->IsAlive()) return false;
    }
    return true;
}

void ParticleObject::Commission() {
    // The first commission records the switches; later ones undo any EnableEmission or
    // DisableEmission from the previous use. A system assigned after the recording has no entry
    // and keeps its current switch.
    if (!_initialValuesSet) {
        for (auto& ref : _particleSystems)
            if (engine::ParticleSystem* ps = ref.get()) _initialEmissionState[ps] = ps->emissionEnabled();
        _initialValuesSet = true;
    } else {
        for (auto& ref : _particleSystems) {
            engine::ParticleSystem* ps = ref.get();
            if (!ps) continue;
            auto it = _initialEmissionState.find(ps);
            if (it != _initialEmissionState.end()) ps->SetEmissionEnabled(it->second);
        }
    }
    gameObject()->SetActive(true);
}

void ParticleObject::Decommission() {
    gameObject()->SetActive(false);
    // The flag must match the pooler that made the element. The id is looked up in the chosen
    // pooler, and an unknown one is ignored, leaving the element inactive but still counted as in
    // use.
    if (_useAutoPooler)
        PoolingExt::ReturnToAutoPool(this);
    else
        PoolingExt::ReturnToPool(this);
}

void ParticleObject::OnDestroy() {
    if (_useAutoPooler)
        PoolingExt::RemoveFromAutoPool(this);
    else
        PoolingExt::RemoveFromPool(this);
}

}  // namespace Pooling
