#pragma once
// Something a canvas draws and touches can hit: a colour, a raycast target flag and an optional
// material, over the rectangle of the object's RectTransform.
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;

// Where a canvas walk writes: the draw list, the mapping from world space into the list's space
// (screen pixels for overlays, canvas-local units for world-space canvases), the inherited alpha
// and the clip of the masks above.
struct UIDrawContext {
    UIDrawList* list = nullptr;
    Matrix4x4 listFromWorld;
    float alpha = 1.0f;
    bool hasClip = false;
    Rect clip;
    size_t textCount = 0;

    Vector2 ToList(Vector3 world) const;
    // New entries in draw order; text runs reuse the storage of earlier frames.
    UIQuad& AddQuad();
    UITextRun& AddText();
};

class Graphic : public UIBehaviour {
public:
    UIKind uiKind() const override { return UIKind::Graphic; }

    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    // Off: touches pass through this graphic.
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }
    const std::shared_ptr<Material>& material() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> m) { _material = std::move(m); }
    // Multiplies the colour when drawn; a Selectable's colour transition owns it.
    Color tintColor() const { return _tint; }
    void SetTintColor(Color c) { _tint = c; }

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;

    // An extra touch test, for example a per-pixel hole; false lets the touch through.
    using RaycastFilter = std::function<bool(Vector2 screenPoint, Vector2 localPoint)>;
    void SetRaycastFilter(RaycastFilter filter) { _raycastFilter = std::move(filter); }
    // Called for a touch inside the rectangle; localPoint is relative to the pivot.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, Vector2 localPoint) const;

    // Adds what this graphic draws; called by the canvas walk in draw order.
    virtual void PopulateDraw(UIDrawContext& ctx) = 0;

    void Awake() override;

protected:
    // The colour as drawn: colour times tint, alpha times the inherited alpha.
    Color DrawColor(const UIDrawContext& ctx) const;
    // Corners of a local rectangle in list space: bottom-left, top-left, top-right, bottom-right.
    void ListCorners(const UIDrawContext& ctx, Rect local, Vector2 out[4]) const;
    // List units per local unit (font sizes and sliced borders scale by it).
    float ListUnitScale(const UIDrawContext& ctx) const;

private:
    Color _color = Color::white();
    Color _tint = Color::white();
    bool _raycastTarget = true;
    std::shared_ptr<Material> _material;
    RaycastFilter _raycastFilter;
    mutable Ref<RectTransform> _rect;
};

}  // namespace engine
