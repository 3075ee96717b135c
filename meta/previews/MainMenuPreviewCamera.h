#pragma once
// The preview's own camera: it films the turntable into a texture the menu shows, and flies up
// along a path when a level starts.
#include <memory>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Camera;
class RenderTexture;
class Transform;
}  // namespace engine

namespace CameraControl {

class MainMenuPreviewCamera : public engine::Component {
public:
    engine::Ref<engine::Camera> _camera;
    std::shared_ptr<engine::RenderTexture> _androidRT;
    std::shared_ptr<engine::RenderTexture> _iosRT;

    void ResetToInitial();
    engine::TweenHandle MoveByPath(std::span<const engine::Vector3> points, float speed);
    engine::Camera* Camera() const { return _camera.get(); }

    void Awake() override;

private:
    engine::Ref<engine::Transform> _transform;
    engine::Vector3 _initPos;
    engine::Quaternion _initRot;
};

}  // namespace CameraControl
