#pragma once
// One piece of the pitch: a grass renderer reaching `Length` units along -z from its position, so
// tiles placed one length apart join. Pooled per tile template.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "framework/PooledComponent.h"

namespace engine {
class Renderer;
class Transform;
}  // namespace engine

namespace GameField {

class FieldTile : public Pooling::PooledComponent {
public:
    // Markers of the tile's two ends, set on the template; nothing reads them. (Named apart from
    // the engine's Start callback.)
    engine::Ref<engine::Transform> StartMarker;
    engine::Ref<engine::Transform> EndMarker;

    // Template set-up.
    void Configure(float length, engine::Renderer* fieldRenderer);

    float Length() const { return _length; }
    engine::Renderer* FieldRenderer() const { return _fieldRenderer.get(); }

    // Parents without changing the local values, then restores the template's scale.
    void ParentTo(engine::Transform* parent);
    void SetLocalPos(engine::Vector3 position);
    void SetupBlocks(const engine::MaterialPropertyBlock& block);

    bool IsAvailable() const override;
    void Commission() override;
    void Decommission() override;
    void OnDestroy() override;
    void Awake() override;

private:
    float _length = 0.0f;
    engine::Vector3 _initialScale = engine::Vector3::one();
    bool _hasInitialScale = false;
    engine::Ref<engine::Renderer> _fieldRenderer;
    bool _commissioned = false;
};

}  // namespace GameField
