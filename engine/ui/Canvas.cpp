/*
 * Ties a UI tree to the screen or the 3D scene: it supplies the pixels per canvas unit, picks the
 * camera that converts between screen and world points, and places an overlay root. While enabled,
 * a canvas stands in the registry's list. The scale flows from the CanvasScaler, or the canvas's
 * own factor, into DriveRootRect, which sets the rectangle and the transform from it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRegistry.h"

namespace engine {

Canvas::Canvas() {
    ++UIRegistry::Get().canvasEpoch;
}

void Canvas::Awake() {
    gameObject()->GetOrAddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    auto& list = UIRegistry::Get().canvases;
    if (!_registered) list.push_back(this);
    _registered = true;
}

void Canvas::OnDisable() {
    auto& list = UIRegistry::Get().canvases;
    std::erase(list, this);
    _registered = false;
}

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    if (RectTransform* rt = rectTransform()) rt->MarkDirty();
}

void Canvas::SetScaleFactor(float factor) {
    _scaleFactor = factor > 0.0f ? factor : 1.0f;
}

CanvasScaler* Canvas::Scaler() const {
    uint32_t epoch = UIRegistry::Get().scalerEpoch;
    // A found scaler is kept. A miss is remembered too, and looked up again only after another
    // CanvasScaler has been constructed, which raises scalerEpoch; this spares scaleFactor() a
    // component search on each call.
    if (!_scalerLooked || (!_scaler && _scalerEpoch != epoch)) {
        _scalerLooked = true;
        _scalerEpoch = epoch;
        _scaler = gameObject()->GetComponent<CanvasScaler>();
    }
    return _scaler.get();
}

float Canvas::scaleFactor() const {
    if (_renderMode == RenderMode::WorldSpace) return 1.0f;
    if (CanvasScaler* s = Scaler(); s && s->enabled())
        return s->ComputeScaleFactor(Application::screenWidth(), Application::screenHeight());
    return _scaleFactor;
}

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (p->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

// Doesn't stop at the first canvas above: each one found replaces the last, so the outermost wins,
// or this canvas if there is none.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (Canvas* c = p->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

RectTransform* Canvas::rectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

void Canvas::SetWorldCamera(Camera* camera) {
    _worldCamera = camera;
}

Camera* Canvas::worldCamera() const {
    return _worldCamera.get();
}

void Canvas::ResolveCamera(const UICameraFunctions*& fns, Camera*& cam) const {
    fns = nullptr;
    cam = nullptr;
    if (_eventCamera) {
        fns = &_eventCamera;
    } else if (Camera* own = _worldCamera.get()) {
        cam = own;
    } else if (const UICameraFunctions& def = UIRegistry::Get().defaultCamera) {
        fns = &def;
    } else {
        cam = Camera::main();
    }
    // A disabled or inactive camera counts as none, and the search doesn't go on to the next
    // choice: a canvas whose world camera is off ignores the default functions.
    if (cam && !cam->isActiveAndEnabled()) cam = nullptr;
}

bool Canvas::CameraScreenPointToRay(Vector2 screenPoint, UIRay& ray) const {
    const UICameraFunctions* fns;
    Camera* cam;
    ResolveCamera(fns, cam);
    if (fns) {
        ray = fns->screenPointToRay(screenPoint);
    } else if (cam) {
        Ray r = cam->ScreenPointToRay(screenPoint);
        ray = {r.origin, r.direction};
    } else {
        return false;
    }
    return ray.direction.sqrMagnitude() > 0.0f;
}

bool Canvas::CameraWorldToScreenPoint(Vector3 worldPoint, Vector3& screenPoint) const {
    const UICameraFunctions* fns;
    Camera* cam;
    ResolveCamera(fns, cam);
    if (fns && fns->worldToScreenPoint)
        screenPoint = fns->worldToScreenPoint(worldPoint);
    else if (cam)
        screenPoint = cam->WorldToScreenPoint(worldPoint);
    else
        return false;
    return true;
}

void Canvas::DriveRootRect(RectTransform& rt) {
    if (_renderMode != RenderMode::ScreenSpaceOverlay) return;
    int w = Application::screenWidth();
    int h = Application::screenHeight();
    float s = scaleFactor();
    if (!(s > 0.0f)) s = 1.0f;
    rt.SetAnchors(Vector2::zero(), Vector2::zero());
    rt.SetPivot({0.5f, 0.5f});
    // With a 1080 by 1920 screen and s of 0.5 the rectangle is 2160 by 3840 units, which the scale
    // below brings back to 1080 by 1920 pixels.
    rt.SetSizeDelta({static_cast<float>(w) / s, static_cast<float>(h) / s});

    // The canvas's world space is screen pixels: centred on the screen, unrotated, scaled by s.
    Transform* t = transform();
    Transform* p = t->parent();
    Vector3 world{static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, 0.0f};
    // Position, rotation and scale are taken relative to the parent so that its own cancel out: s
    // of 1 under a parent scaled by 2 gives 0.5. A parent scale of 0 leaves s as it is, avoiding a
    // division by zero.
    Vector3 local = p ? p->InverseTransformPoint(world) : world;
    Quaternion rot = p ? Quaternion::Inverse(p->rotation()) : Quaternion::identity();
    Vector3 ps = p ? p->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    Vector3 scale{div(s, ps.x), div(s, ps.y), div(s, ps.z)};
    // From here on a value is written only when it differs, so a canvas already in place isn't
    // disturbed. The anchored position has only x and y, so z is set on the transform.
    if (rt._anchoredPosition != Vector2{local.x, local.y}) {
        rt._anchoredPosition = {local.x, local.y};
        rt._dirty = true;
    }
    Vector3 lp = t->localPosition();
    if (lp.z != local.z) t->SetLocalPosition({lp.x, lp.y, local.z});
    if (t->localRotation() != rot) t->SetLocalRotation(rot);
    Vector3 ls = t->localScale();
    if (ls.x != scale.x || ls.y != scale.y || ls.z != scale.z) t->SetLocalScale(scale);
}

Canvas* CreateCanvas(std::string name, Canvas::RenderMode mode, Transform* parent) {
    GameObject* go = CreateUIObject(std::move(name), parent);
    Canvas* c = go->AddComponent<Canvas>();
    c->SetRenderMode(mode);
    // A world-space canvas gets no scaler, as its scale factor is always 1.
    if (mode == Canvas::RenderMode::ScreenSpaceOverlay) go->AddComponent<CanvasScaler>();
    return c;
}

}  // namespace engine
