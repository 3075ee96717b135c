#pragma once
// A post or the bar of the goal: bounces the ball like any obstacle.
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace Goaling {

class GoalPost : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Goaling
