#pragma once
// Keeps the finish celebration behind the goal of whatever level is loaded, where the goal camera
// looks when the ball goes in. Its models show only from the goal on: during play they would stand
// behind the net and over the boards, cluttering the goal the player aims at.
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
    void SetModelsShown(bool shown);
    bool modelsShown() const { return _shown; }

private:
    bool _shown = true;
};

}  // namespace Scenes
