#pragma once
// The ball's flight trail: one trail renderer whose emission the ball switches with its flights.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TrailRenderer;
}

namespace BallControl {

class BallTrail : public engine::Component {
public:
    // Template set-up; without one the first trail renderer on the object or below it is used.
    void SetTrailRenderer(engine::TrailRenderer* trail);
    engine::TrailRenderer* TrailRenderer() const;

    void Activate();
    void Deactivate();
    bool IsActive() const;

    void Awake() override;

private:
    engine::Ref<engine::TrailRenderer> _trail;
};

}  // namespace BallControl
