#pragma once
// Stand-in for the stadium stand behind the goal: pooled, placed from the goal's position.
#include "engine/core/Math.h"
#include "engine/core/GameObject.h"
#include "framework/PooledComponent.h"

namespace GameField {

class Stand : public Pooling::PooledComponent {
public:
    void SetShiftFromGoal(engine::Vector3 shift) { _shiftFromGoal = shift; }
    void SetPositionBasedOnGoal(engine::Vector3 goalPosition);

    bool IsAvailable() const override { return !gameObject()->activeSelf(); }
    void Commission() override;
    void Decommission() override;
    void OnDestroy() override;

private:
    engine::Vector3 _shiftFromGoal{0, 0, 5};
    bool _commissioned = false;
};

}  // namespace GameField
