#pragma once
// The spot on a footballer where a held ball sits. It can circle a pivot (the passer or shooter)
// while the player aims; disabling it puts it back where the template placed it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/IUpdatable.h"

namespace BallControl {

class BallPlace : public engine::Component, public UpdateSystem::IUpdatable {
public:
    using EndCondition = std::function<bool()>;

    engine::Vector3 Position() const;
    engine::Transform* Transform() const { return transform(); }

    // Circles the pivot about the world vertical at `speed` degrees per second, clockwise seen from
    // above when `clockwise`; below a limit of 360 it swings within half the limit on either side of
    // its start. Stops the first frame `endCondition` holds.
    void RotateAround(engine::Transform* aroundPointTr, float speed, bool clockwise, float angleLimit,
                      EndCondition endCondition);
    void ResetToInitial();
    bool IsRotating() const { return _registered; }
    // Degrees swept by the running circling (signed), for tests and tools.
    float Angle() const { return _angle; }

    void OnSystemUpdate(float deltaTime) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unregister();

    engine::Vector3 _initialLocPos;
    engine::Quaternion _initialLocRot;
    EndCondition _endRotationCondition;
    float _angle = 0.0f;
    bool _clockwise = false;
    bool _localClockwise = false;
    float _angleLimit = 360.0f;
    engine::Ref<engine::Transform> _aroundPointTr;
    float _rotationSpeed = 0.0f;
    bool _registered = false;
};

}  // namespace BallControl
