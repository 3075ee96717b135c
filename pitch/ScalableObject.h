#pragma once
// Scales an object with its distance ahead of the camera: template size at `_etalonDistance`,
// nothing `_distanceToZeroScale` further on, twice the size as much nearer.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Scale {

class ScalableObject : public engine::Component {
public:
    // Scene set-up; without one the main camera's transform is taken at start.
    void SetCamera(engine::Transform* cameraTr) { _cameraTr = cameraTr; }
    void SetDistances(float etalonDistance, float distanceToZeroScale) {
        _etalonDistance = etalonDistance;
        _distanceToZeroScale = distanceToZeroScale;
    }

    void Start() override;
    void LateUpdate() override;

private:
    float _etalonDistance = 38.0f;
    float _distanceToZeroScale = 100.0f;
    engine::Ref<engine::Transform> _cameraTr;
    engine::Vector3 _initialScale = engine::Vector3::one();
};

}  // namespace Scale
