#pragma once
// The goal's mouth trigger: hands a ball that enters it to the goal above it.
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace Goaling {

class GoalMouth : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Goaling
