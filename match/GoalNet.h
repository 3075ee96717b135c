#pragma once
// The goal's net: sends the ball back out, mirrored on the net's outward normal and lifted, so a
// ball in the net drops back in front of it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
}

namespace Goaling {

class GoalNet : public engine::Component {
public:
    // How far above the net the rebound's first leg aims.
    static constexpr float kReboundLift = 10.0f;

    // The outward normal in the net's own axes, so a turned goal turns it too.
    void SetNormal(engine::Vector3 normal) { _normal = normal; }
    engine::Vector3 Normal() const { return _normal; }
    engine::Vector3 WorldNormal() const;

    void OnTriggerEnter(engine::Collider* other) override;

private:
    engine::Vector3 _normal = engine::Vector3::back();
};

}  // namespace Goaling
