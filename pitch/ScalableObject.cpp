/*
 * Rescales the object in late update from its z distance to the camera, always relative to the
 * scale recorded at start.
 */
#include "pitch/ScalableObject.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Scale {

void ScalableObject::Start() {
    if (!_cameraTr) {
        if (engine::Camera* cam = engine::Camera::main()) _cameraTr = cam->transform();
    }
    _initialScale = transform()->localScale();
}

void ScalableObject::LateUpdate() {
    engine::Transform* cam = _cameraTr.get();
    if (!cam) return;
    const float ahead = transform()->position().z - cam->position().z;
    // With 38 and 100: 38 ahead gives 0.5, so k is 1; 138 ahead gives 0; 62 behind gives 2.
    const float k = 2.0f * engine::Mathf::InverseLerp(-_distanceToZeroScale, _distanceToZeroScale,
                                                      _etalonDistance - ahead);
    transform()->SetLocalScale(_initialScale * k);
}

}  // namespace Scale
