#pragma once
// The root of a UI tree. A screen-space overlay canvas covers the screen: its rectangle is the screen
// in canvas units (pixels divided by the scale factor) and its world space is screen pixels, so
// everything under it has world corners in pixels. A world-space canvas is sized by hand in world
// units and drawn in the 3D scene.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UICamera.h"

namespace engine {

class Camera;
class CanvasScaler;
class GameObject;
class RectTransform;
class Transform;

class Canvas final : public UIBehaviour {
public:
    enum class RenderMode : uint8_t { ScreenSpaceOverlay = 0, WorldSpace };

    Canvas();
    UIKind uiKind() const override { return UIKind::Canvas; }

    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    bool isWorldSpace() const { return _renderMode == RenderMode::WorldSpace; }
    // Higher draws later, on top.
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Screen pixels per canvas unit: from an enabled CanvasScaler on the object, else the value set
    // here. Always 1 for world-space canvases.
    float scaleFactor() const;
    void SetScaleFactor(float factor);

    // No Canvas above it in the hierarchy.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    RectTransform* rectTransform() const;

    // The camera a world-space canvas is seen through. Without one, the event system's default
    // camera functions are used if set, else the main camera.
    void SetWorldCamera(Camera* camera);
    Camera* worldCamera() const;
    // A projection of its own (tests, special views); wins over the world camera.
    void SetEventCamera(UICameraFunctions camera) { _eventCamera = std::move(camera); }
    const UICameraFunctions& eventCamera() const { return _eventCamera; }
    // Through whichever camera applies; false when there is none.
    bool CameraScreenPointToRay(Vector2 screenPoint, UIRay& ray) const;
    bool CameraWorldToScreenPoint(Vector3 worldPoint, Vector3& screenPoint) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RectTransform;
    // Keeps a screen-space root's rectangle and placement on the screen.
    void DriveRootRect(RectTransform& rt);
    CanvasScaler* Scaler() const;
    void ResolveCamera(const UICameraFunctions*& fns, Camera*& cam) const;

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    float _scaleFactor = 1.0f;
    UICameraFunctions _eventCamera;
    Ref<Camera> _worldCamera;
    mutable Ref<CanvasScaler> _scaler;
    mutable uint32_t _scalerEpoch = 0;
    mutable bool _scalerLooked = false;
    bool _registered = false;
};

// A new object with a RectTransform and a Canvas, and for a screen-space canvas a CanvasScaler at
// the game's reference resolution.
Canvas* CreateCanvas(std::string name, Canvas::RenderMode mode = Canvas::RenderMode::ScreenSpaceOverlay,
                     Transform* parent = nullptr);

}  // namespace engine
