#pragma once
// The stadium stand behind the goal, full of fans in the stand's shirt colours. Pooled; the match
// places it from the goal's position.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "framework/PooledComponent.h"

namespace engine {
class Rigidbody;
}
namespace Effects {
class Fan;
}

namespace GameField {

class Stand : public Pooling::PooledComponent {
public:
    // Template set-up.
    void SetShiftFromGoal(engine::Vector3 shift) { _shiftFromGoal = shift; }
    void SetFanColors(std::vector<engine::Color> colors) { _fanColors = std::move(colors); }
    void AddFan(Effects::Fan* fan);
    void AddPinRigidbody(engine::Rigidbody* body);

    void Init();
    // A set drawn evenly from the shirt colours; an empty set when the stand has none.
    const engine::MaterialPropertyBlock& RandomFanMaterial() const;
    void SetPositionBasedOnGoal(engine::Vector3 goalPosition);

    engine::Vector3 ShiftFromGoal() const { return _shiftFromGoal; }
    const std::vector<engine::Ref<Effects::Fan>>& Fans() const { return _fans; }
    const std::vector<engine::MaterialPropertyBlock>& FanBlocks() const { return _fanBlocks; }

    bool IsAvailable() const override;
    void Commission() override;
    void Decommission() override;
    void OnDestroy() override;
    void OnEnable() override;

private:
    engine::Vector3 _shiftFromGoal{0, 0, 5};
    std::vector<engine::Color> _fanColors;
    std::vector<engine::Ref<Effects::Fan>> _fans;
    std::vector<engine::Ref<engine::Rigidbody>> _pinRigidbodyList;
    std::vector<engine::MaterialPropertyBlock> _fanBlocks;
    bool _initialized = false;
    bool _commissioned = false;
    bool _warnedNoColors = false;
};

}  // namespace GameField
