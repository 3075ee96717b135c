/*
 * Converts between screen points, world points and points in a rectangle's local space. The
 * screen-to-rectangle functions find the root canvas, make a ray that suits its kind and meet it
 * with the rectangle's plane in RayToLocalPoint. A false result means there is no usable point,
 * whatever the output arguments hold.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* RectTransformUtility::RootCanvasOf(const RectTransform& rt) {
    Canvas* c = rt.gameObject()->GetComponentInParent<Canvas>();
    return c ? c->rootCanvas() : nullptr;
}

bool RectTransformUtility::RayToLocalPoint(const RectTransform& rt, const UIRay& ray, bool inFrontOnly,
                                           Vector3& worldPoint, Vector2& localPoint, float& distance) {
    // Layout may still move the Transform, so it has to run before the matrix is read.
    rt.ForceUpdateRectTransforms();
    const Transform* t = rt.transform();
    const Matrix4x4& m = t->localToWorldMatrix();
    Vector3 origin = m.MultiplyPoint3x4(Vector3::zero());
    // The cross product shrinks with the square of a uniform scale: at 0.001 its squared length is
    // about 1e-12, still well above the limit below.
    Vector3 normal = Vector3::Cross(m.MultiplyVector(Vector3::right()), m.MultiplyVector(Vector3::up()));
    if (normal.sqrMagnitude() < 1e-20f) return false;    // scaled to nothing
    normal = normal / std::sqrt(normal.sqrMagnitude());  // normalized() would zero tiny canvas scales
    float denom = Vector3::Dot(ray.direction, normal);
    if (std::fabs(denom) < 1e-9f) return false;  // seen edge-on
    // Counted in lengths of the ray's direction, which need not be a unit vector; the distance
    // returned is scaled to world units.
    float d = Vector3::Dot(origin - ray.origin, normal) / denom;
    if (inFrontOnly && d < 0.0f) return false;
    worldPoint = ray.origin + ray.direction * d;
    Vector3 local = t->InverseTransformPoint(worldPoint);
    localPoint = {local.x, local.y};
    distance = d * ray.direction.magnitude();
    return true;
}

bool RectTransformUtility::ScreenRay(const Canvas& rootCanvas, Vector2 screenPoint, UIRay& ray) {
    if (!rootCanvas.isWorldSpace()) {
        // Under an overlay, world x and y are screen pixels, so the ray starts at the point itself
        // and runs straight in.
        ray = {{screenPoint.x, screenPoint.y, 0.0f}, Vector3::forward()};
        return true;
    }
    return rootCanvas.CameraScreenPointToRay(screenPoint, ray);
}

bool RectTransformUtility::WorldToScreenPoint(const Canvas& rootCanvas, Vector3 worldPoint,
                                              Vector2& screenPoint) {
    if (!rootCanvas.isWorldSpace()) {
        screenPoint = {worldPoint.x, worldPoint.y};
        return true;
    }
    Vector3 s;
    if (!rootCanvas.CameraWorldToScreenPoint(worldPoint, s)) return false;
    screenPoint = {s.x, s.y};
    // A point behind the camera is refused here, although its coordinates have already been
    // written.
    return s.z >= 0.0f;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rt, Vector2 screenPoint,
                                                              Vector3& worldPoint) {
    Canvas* root = RootCanvasOf(rt);
    // This ray stays in use when the rectangle has no canvas above it, which treats it like an
    // overlay.
    UIRay ray{{screenPoint.x, screenPoint.y, 0.0f}, Vector3::forward()};
    if (root && !ScreenRay(*root, screenPoint, ray)) return false;
    Vector2 local;
    float distance;
    // Only a camera has a behind; an overlay element with negative z can still be met.
    return RayToLocalPoint(rt, ray, root && root->isWorldSpace(), worldPoint, local, distance);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 screenPoint,
                                                              Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rt, screenPoint, world)) return false;
    Vector3 local = rt.transform()->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rt, screenPoint, local)) return false;
    Rect r = rt.rect();
    // All four edges count as inside, so a point on an edge shared by two rectangles is in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
