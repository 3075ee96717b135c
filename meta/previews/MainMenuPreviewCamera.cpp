/*
 * Keeps the camera's starting pose, points the camera at its texture and hands out the tween that
 * flies it; ResetToInitial does not stop that tween.
 */
#include "meta/previews/MainMenuPreviewCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/tween/Tweens.h"

namespace CameraControl {

void MainMenuPreviewCamera::Awake() {
    if (!_camera) _camera = GetComponent<engine::Camera>();
    _transform = transform();
    if (auto* c = _camera.get(); c && _androidRT) c->SetTargetTexture(_androidRT);
    _initPos = transform()->position();
    _initRot = transform()->rotation();
}

void MainMenuPreviewCamera::ResetToInitial() {
    if (auto* t = _transform.get()) t->SetPositionAndRotation(_initPos, _initRot);
}

engine::TweenHandle MainMenuPreviewCamera::MoveByPath(std::span<const engine::Vector3> points, float speed) {
    // A curve through the points at `speed` units per second: 24 units at 12 take 2 seconds.
    return engine::Tweens::Path(transform(), points, speed, engine::PathType::CatmullRom, 10).SetSpeedBased();
}

}  // namespace CameraControl
