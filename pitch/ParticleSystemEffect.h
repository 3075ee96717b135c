#pragma once
// A pooled particle effect of the auto pool: available again once none of its systems is alive.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "framework/PooledComponent.h"

namespace Effects {

class ParticleSystemEffect : public Pooling::PooledComponent {
public:
    // Template set-up.
    void SetParticleSystems(const std::vector<engine::ParticleSystem*>& systems);

    engine::Vector3 Position() const;
    void SetPosition(engine::Vector3 position);
    void LinkTo(engine::Transform* parent, bool worldPositionStays);
    // Plays every system from the start.
    void Play();

    bool IsAvailable() const override;
    void Commission() override;
    void Decommission() override;
    void OnDestroy() override;

private:
    std::vector<engine::Ref<engine::ParticleSystem>> _particleSystems;
    bool _commissioned = false;
};

}  // namespace Effects
