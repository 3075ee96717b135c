#pragma once
// Something standing on the turntable, told how much it faces the camera.
#include "engine/core/Component.h"

namespace Previews {

class CircleRotatorItem : public engine::Component {
public:
    float Progress = 0.0f;

    virtual void Init() {}
    virtual void OnUpdateProgress(float progress) {}
    virtual void OnRotationEnded() {}

    void UpdateProgress(float progress) {
        Progress = progress;
        OnUpdateProgress(progress);
    }
    void RotationEnded() { OnRotationEnded(); }
};

}  // namespace Previews
