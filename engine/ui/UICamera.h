#pragma once
// How the UI reaches a 3D camera without depending on one: a world-space canvas is hit-tested with a
// ray from the camera through the screen point, and pressed by name through the reverse projection.
#include <functional>

#include "engine/core/Math.h"

namespace engine {

struct UIRay {
    Vector3 origin;
    Vector3 direction;
};

struct UICameraFunctions {
    // Screen pixels, origin bottom-left.
    std::function<UIRay(Vector2 screenPoint)> screenPointToRay;
    // x, y in screen pixels; z is the depth in front of the camera (negative behind it).
    std::function<Vector3(Vector3 worldPoint)> worldToScreenPoint;
    explicit operator bool() const { return static_cast<bool>(screenPointToRay); }
};

}  // namespace engine
