#pragma once
// Between screen points and UI rectangles, for overlays and for world-space canvases seen through
// their camera.
#include "engine/core/Math.h"
#include "engine/ui/UICamera.h"

namespace engine {

class Canvas;
class RectTransform;

class RectTransformUtility {
public:
    // Meets the ray with the rectangle's plane; the local point is relative to the pivot. With
    // inFrontOnly, a plane behind the ray's origin is missed.
    static bool RayToLocalPoint(const RectTransform& rt, const UIRay& ray, bool inFrontOnly,
                                Vector3& worldPoint, Vector2& localPoint, float& distance);
    // Straight into the screen for overlays; from the camera for world-space canvases (false when
    // there is no camera).
    static bool ScreenRay(const Canvas& rootCanvas, Vector2 screenPoint, UIRay& ray);
    // Screen pixels of a world point: its x and y under an overlay, the camera's projection for a
    // world-space canvas. False without a camera or behind it.
    static bool WorldToScreenPoint(const Canvas& rootCanvas, Vector3 worldPoint, Vector2& screenPoint);

    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 screenPoint,
                                                   Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rt, Vector2 screenPoint,
                                                   Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint);
    // The canvas whose space the rectangle is drawn in (the root above it), or null.
    static Canvas* RootCanvasOf(const RectTransform& rt);
};

}  // namespace engine
