#pragma once
// The preview's turntable: items stand at angles around it, and the one at the current angle faces
// the camera. Turns run smoothly at a fixed speed, in the sense asked for.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace Previews {

class CircleRotatorItem;

class CircleRotator : public engine::Component {
public:
    float _rotSpeed = 200.0f;  // degrees per second
    std::vector<engine::Ref<CircleRotatorItem>> _items;
    std::vector<float> _angles{0.0f, 180.0f};
    int Idx = 0;
    float CurrentRotAngle = 0.0f;

    void Init();
    void ForceRotateToItem(int idx);
    void RotateToAngle(float angle);
    // 1 when the item faces the camera, 0 when it faces away.
    float GetProgress(int idx) const;
    int GetNextIdx(bool clockwize) const;
    void RotateToNextItem(bool clockwize);
    void SmoothRotateTo(float targetAngle, bool clockwize);
    bool IsRotating() const { return _smoothRotCor.IsRunning(); }

private:
    engine::Routine SmoothRotate(float targetAngle, bool clockwize);
    void StopTurn();

    engine::RoutineHandle _smoothRotCor;
};

}  // namespace Previews
