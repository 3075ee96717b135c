#pragma once
// Holds an object's world rotation fixed whatever its parents do (a label over a turning player).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Utility {

class GlobalRotationKeeper : public engine::Component {
public:
    void SetEuler(engine::Vector3 euler) { _euler = euler; }

    void Start() override;
    void Update() override;

private:
    engine::Vector3 _euler;
    engine::Quaternion _rot;
};

}  // namespace Utility
