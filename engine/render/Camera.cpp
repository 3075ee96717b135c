/*
 * Keeps cameras in the render registry while enabled and converts points between world, viewport
 * and screen space. The conversions chain: world and screen points both go through viewport space,
 * using pixelRect, aspect and the matrices, which are computed afresh on each call. Changes to the
 * camera set or to a depth raise the registry's cameraEpoch.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderTexture.h"

namespace engine {

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : RenderRegistry::Get().cameras)
        if (c->_taggedMain && (!best || c->_serial < best->_serial)) best = c;
    return best;
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
    out.clear();
    auto& list = RenderRegistry::Get().cameras;
    out.insert(out.end(), list.begin(), list.end());
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->_depth != b->_depth) return a->_depth < b->_depth;
        return a->_serial < b->_serial;
    });
}

void Camera::SetDepth(float d) {
    _depth = d;
    // Depth decides the draw order, so the epoch moves here as it does when a camera comes or
    // goes.
    ++RenderRegistry::Get().cameraEpoch;
}

void Camera::OnEnable() {
    auto& r = RenderRegistry::Get();
    r.Add(r.cameras, this);
    ++r.cameraEpoch;
}

void Camera::OnDisable() {
    auto& r = RenderRegistry::Get();
    r.Remove(r.cameras, this);
    ++r.cameraEpoch;
}

int Camera::targetWidth() const {
    return _target ? _target->width() : std::max(1, Application::screenWidth());
}

int Camera::targetHeight() const {
    return _target ? _target->height() : std::max(1, Application::screenHeight());
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    // A rect of {0.5, 0, 0.5, 1} on 1920 x 1080 gives {960, 0, 960, 1080}. The one-pixel minimum
    // keeps the divisions in aspect() and ScreenToViewportPoint() away from zero.
    return {_rect.x * w, _rect.y * h, std::max(1.0f, _rect.width * w), std::max(1.0f, _rect.height * h)};
}

float Camera::aspect() const {
    if (_aspectOverride > 0.0f) return _aspectOverride;
    Rect r = pixelRect();
    return r.width / r.height;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Transform* t = transform();
    // Built from position and rotation alone, so a scaled transform does not stretch the view.
    return Matrix4x4::Rotate(Quaternion::Inverse(t->rotation())) * Matrix4x4::Translate(-t->position());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    Transform* t = transform();
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (_orthographic)
        return Matrix4x4::Ortho(-_orthoSize * a, _orthoSize * a, -_orthoSize, _orthoSize, _near, _far);
    return Matrix4x4::Perspective(_fov, a, _near, _far);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(v, 1.0f);
    float w = clip.w;
    // In perspective w nears zero for points level with the camera; it is held off zero with its
    // sign kept.
    if (std::fabs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
    // z is the view-space depth, not the clip depth, which lets ViewportToWorldPoint undo the
    // conversion.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    float a = aspect();
    float x = vp.x * 2.0f - 1.0f, y = vp.y * 2.0f - 1.0f;
    Vector3 view;
    if (_orthographic) {
        view = {x * _orthoSize * a, y * _orthoSize, vp.z};
    } else {
        // Half the view height at depth 1: a field of view of 60 gives 0.577, so at depth 10 the
        // top edge is 5.77 above the centre.
        float t = std::tan(_fov * Mathf::Deg2Rad * 0.5f);
        view = {x * vp.z * t * a, y * vp.z * t, vp.z};
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 vp) const {
    Vector3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, _near});
    // Two points one unit of depth apart give the direction for both projections; in orthographic
    // mode they differ only along the view axis.
    Vector3 farPoint = ViewportToWorldPoint({vp.x, vp.y, _near + 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
