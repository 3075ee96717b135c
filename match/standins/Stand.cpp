/*
 * Places a pooled stand at a fixed offset from the goal and switches it on and off with its pool
 * membership.
 */
#include "match/standins/Stand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/PoolingExt.h"

namespace GameField {

void Stand::SetPositionBasedOnGoal(engine::Vector3 goalPosition) {
    transform()->SetPosition(goalPosition + _shiftFromGoal);
}

void Stand::Commission() {
    _commissioned = true;
    gameObject()->SetActive(true);
}

void Stand::Decommission() {
    // Guards against returning the same stand to the pool twice.
    if (!_commissioned) return;
    _commissioned = false;
    gameObject()->SetActive(false);
    Pooling::PoolingExt::ReturnToPool(this);
}

void Stand::OnDestroy() { Pooling::PoolingExt::RemoveFromPool(this); }

}  // namespace GameField
