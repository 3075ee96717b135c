#pragma once
// Keeps the finish celebration behind the goal of whatever level is loaded, where the goal camera
// looks when the ball goes in.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "framework/Subscription.h"

namespace Scenes {

class CelebrationPlacer : public engine::Component {
public:
    // From the goal's origin (the middle of its line) to the celebration's root.
    static constexpr engine::Vector3 kOffsetFromGoal{0.0f, 0.0f, 8.0f};

    void Awake() override;
    void Place();
};

}  // namespace Scenes
