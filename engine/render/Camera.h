#pragma once
// A view into the scene. View space is the camera's own left-handed frame (x right, y up, looking
// along +z); only the projection matrix converts to GL clip space. Screen points are pixels with the
// origin at the bottom-left; viewport points run 0..1; the z of both is the distance in front of the
// camera in world units.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Geometry.h"

namespace engine {

class RenderTexture;
struct RenderRegistry;

class Camera : public Component {
public:
    enum class ClearFlags : uint8_t { Skybox = 0, SolidColor, Depth, Nothing };

    // The first enabled camera tagged main (earliest enabled first); null when there is none.
    static Camera* main();
    // Enabled cameras in draw order: by depth, then enable order.
    static void GetAllCameras(std::vector<Camera*>& out);

    bool taggedMain() const { return _taggedMain; }
    void SetTaggedMain(bool v) { _taggedMain = v; }

    float fieldOfView() const { return _fov; }  // vertical, degrees
    void SetFieldOfView(float deg) { _fov = Mathf::Clamp(deg, 0.01f, 179.0f); }
    float nearClipPlane() const { return _near; }
    float farClipPlane() const { return _far; }
    void SetNearClipPlane(float v) { _near = v > 1e-4f ? v : 1e-4f; }
    void SetFarClipPlane(float v) { _far = v; }
    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool v) { _orthographic = v; }
    // Half the view height in world units.
    float orthographicSize() const { return _orthoSize; }
    void SetOrthographicSize(float v) { _orthoSize = v; }
    // Width over height: the target's unless set; ResetAspect() goes back to the target's.
    float aspect() const;
    void SetAspect(float a) { _aspectOverride = a; }
    void ResetAspect() { _aspectOverride = 0.0f; }

    ClearFlags clearFlags() const { return _clearFlags; }
    void SetClearFlags(ClearFlags f) { _clearFlags = f; }
    Color backgroundColor() const { return _background; }
    void SetBackgroundColor(Color c) { _background = c; }
    // A light of the camera's own for what it draws, in place of the scene's sun and ambient: a
    // close-up filmed at head height wants its light from the front and a brighter fill below.
    struct OwnLight {
        bool enabled = false;
        Vector3 direction{0, 0, 1};  // the way the light travels, world space
        Color ambientSky, ambientGround;
    };
    const OwnLight& ownLight() const { return _ownLight; }
    void SetOwnLight(Vector3 direction, Color ambientSky, Color ambientGround) {
        _ownLight = {true, direction, ambientSky, ambientGround};
    }
    // Lower depth draws first.
    float depth() const { return _depth; }
    void SetDepth(float d);
    // Bit i set: renderers on layer i are drawn.
    uint32_t cullingMask() const { return _cullingMask; }
    void SetCullingMask(uint32_t mask) { _cullingMask = mask; }
    // Drawn into this texture instead of the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { _target = std::move(t); }
    // Normalized viewport rectangle on the target.
    Rect rect() const { return _rect; }
    void SetRect(Rect r) { _rect = r; }

    // Size of the target in pixels (the screen's, or the render texture's) and the viewport on it.
    int targetWidth() const;
    int targetHeight() const;
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    Frustum frustum() const { return Frustum::FromMatrix(viewProjectionMatrix()); }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point, away from the camera.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3{screen.x, screen.y, 0}); }

    uint64_t serial() const { return _serial; }
    std::string TypeName() const override { return "Camera"; }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct RenderRegistry;
    int _registrySlot = -1;
    uint64_t _serial = 0;

    bool _taggedMain = false;
    float _fov = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    bool _orthographic = false;
    float _orthoSize = 5.0f;
    float _aspectOverride = 0.0f;
    ClearFlags _clearFlags = ClearFlags::Skybox;
    Color _background = Color::FromBytes(49, 77, 121);
    OwnLight _ownLight;
    float _depth = 0.0f;
    uint32_t _cullingMask = 0xffffffffu;
    std::shared_ptr<RenderTexture> _target;
    Rect _rect{0, 0, 1, 1};
};

}  // namespace engine
