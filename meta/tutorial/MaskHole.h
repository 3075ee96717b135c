#pragma once
// A cut-out of the tutorial's dark mask, placed over a point of the 3D scene (a footballer, the
// goal) through the game camera, or over a rectangle of the interface.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace Tutorial {

class MaskHole : public engine::Component {
public:
    engine::Ref<engine::RectTransform> _rTr;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::RectTransform> _canvasRTr;  // the rectangle the hole's position is in
    engine::Ref<engine::Camera> _camera;
    bool _horizontallyFlipped = false;

    // Over a world point seen by the camera, moved by `canvasShift` canvas units.
    void LinkTo(engine::Vector3 worldPosition, engine::Vector2 canvasShift);
    // Over a screen point.
    void LinkToScreenPoint(engine::Vector2 screenPoint, engine::Vector2 canvasShift);
    void FlipHorizontal(bool value);
    void SetShown(bool value);
};

}  // namespace Tutorial
