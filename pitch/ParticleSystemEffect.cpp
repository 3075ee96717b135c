/*
 * Plays a group of particle systems as one pooled effect. Commission activates the object, and
 * Decommission deactivates it and hands it back to the auto pool, with a flag between them that
 * limits the return to once per use.
 */
#include "pitch/ParticleSystemEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/PoolingExt.h"

namespace Effects {

void ParticleSystemEffect::SetParticleSystems(const std::vector<engine::ParticleSystem*>& systems) {
    _particleSystems.clear();
    for (engine::ParticleSystem* ps : systems)
        _particleSystems.emplace_back(ps);
}

engine::Vector3 ParticleSystemEffect::Position() const {
    return transform()->position();
}
void ParticleSystemEffect::SetPosition(engine::Vector3 position) {
    transform()->SetPosition(position);
}

void ParticleSystemEffect::LinkTo(engine::Transform* parent, bool worldPositionStays) {
    transform()->SetParent(parent, worldPositionStays);
}

void ParticleSystemEffect::Play() {
    for (auto& ref : _particleSystems)
        if (engine::ParticleSystem* ps = ref.get()) ps->Play();
}

bool ParticleSystemEffect::IsAvailable() const {
    // One living system is enough to keep the effect busy; empty references are skipped, and an
    // empty list counts as available.
    for (const auto& ref : _particleSystems)
        if (const engine::ParticleSystem* ps = ref.get(); ps && ps->IsAlive()) return false;
    return true;
}

void ParticleSystemEffect::Commission() {
    _commissioned = true;
    gameObject()->SetActive(true);
}

void ParticleSystemEffect::Decommission() {
    if (!_commissioned) return;
    // Cleared first, so a Decommission made from inside this one returns at once.
    _commissioned = false;
    gameObject()->SetActive(false);
    Pooling::PoolingExt::ReturnToAutoPool(this);
}

void ParticleSystemEffect::OnDestroy() {
    Pooling::PoolingExt::RemoveFromAutoPool(this);
}

}  // namespace Effects
