#pragma once
// A pooled particle effect. It is available to the auto pooler's sweep once none of its particle
// systems is alive; every commission restores the emission switches the systems had the first time.
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "framework/PooledComponent.h"

namespace Pooling {

class ParticleObject : public PooledComponent {
public:
    // Scene setup: the systems this effect drives, and which pooler it returns to.
    void SetParticleSystems(std::vector<engine::ParticleSystem*> systems);
    void SetUseAutoPooler(bool useAutoPooler) { _useAutoPooler = useAutoPooler; }

    // Re-parents, keeping the world placement.
    void ParentTo(engine::Transform* parent);
    // Re-parents, then sets the local position.
    void ParentTo(engine::Transform* parent, engine::Vector3 localPos);
    void SetPosition(engine::Vector3 pos) { transform()->SetPosition(pos); }
    void SetRotation(engine::Quaternion rotation) { transform()->SetLocalRotation(rotation); }
    void EnableEmission() { SetEmission(true); }
    void DisableEmission() { SetEmission(false); }
    // Particles already emitted stay where they are when the effect moves.
    void SetWorldSpace();

    bool IsAvailable() const override;
    void Commission() override;
    void Decommission() override;
    void OnDestroy() override;

private:
    void SetEmission(bool enabled);

    bool _useAutoPooler = true;
    std::vector<engine::Ref<engine::ParticleSystem>> _particleSystems;
    bool _initialValuesSet = false;
    std::unordered_map<const engine::ParticleSystem*, bool> _initialEmissionState;
};

}  // namespace Pooling
