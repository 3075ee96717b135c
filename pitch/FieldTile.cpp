/*
 * Implements a pooled pitch piece whose owner parents it, positions it and hands it a property
 * block. The template's scale is recorded on waking and put back at each parenting, so reuse under
 * differently scaled pitches does not alter it.
 */
#include "pitch/FieldTile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "framework/PoolingExt.h"

namespace GameField {

void FieldTile::Configure(float length, engine::Renderer* fieldRenderer) {
    _length = length;
    _fieldRenderer = fieldRenderer;
}

void FieldTile::Awake() {
    _initialScale = transform()->localScale();
    _hasInitialScale = true;
}

// Passing false keeps the local values, so the tile follows the pitch's scale instead of
// compensating for it. Before Awake has run there is no recorded scale and the current one stays.
void FieldTile::ParentTo(engine::Transform* parent) {
    transform()->SetParent(parent, false);
    if (_hasInitialScale) transform()->SetLocalScale(_initialScale);
}

void FieldTile::SetLocalPos(engine::Vector3 position) {
    transform()->SetLocalPosition(position);
}

void FieldTile::SetupBlocks(const engine::MaterialPropertyBlock& block) {
    if (engine::Renderer* r = _fieldRenderer.get()) r->SetPropertyBlock(block);
}

bool FieldTile::IsAvailable() const {
    return !gameObject()->activeSelf();
}

void FieldTile::Commission() {
    _commissioned = true;
    gameObject()->SetActive(true);
}

void FieldTile::Decommission() {
    // Makes a second call harmless: the tile would otherwise enter its pool twice and could be
    // handed to two pitches.
    if (!_commissioned) return;
    _commissioned = false;
    gameObject()->SetActive(false);
    Pooling::PoolingExt::ReturnToPool(this);
}

void FieldTile::OnDestroy() {
    // A destroyed tile must not be handed out again.
    Pooling::PoolingExt::RemoveFromPool(this);
}

}  // namespace GameField
