#pragma once
// The rectangle of a UI element, placed against its parent's rectangle by anchors, a pivot, an
// anchored position and a size delta. It sits beside the object's Transform and drives its local x
// and y; a local position changed on the Transform directly (a tween, a world placement) is taken
// back into the anchored position at the next layout. Layout is recomputed lazily, when a value here
// or the parent's rectangle has changed.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;
class GameObject;
class Transform;

class RectTransform final : public UIBehaviour {
public:
    enum class Edge : uint8_t { Left = 0, Right, Top, Bottom };
    enum class Axis : uint8_t { Horizontal = 0, Vertical };

    RectTransform();
    UIKind uiKind() const override { return UIKind::RectTransform; }
    std::string TypeName() const override { return "RectTransform"; }

    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);

    // Corners relative to the anchors: offsetMin is the lower-left, offsetMax the upper-right.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // Insets from the anchor box, each counted inwards (for stretched anchors, from the parent's edges).
    float left() const { return offsetMin().x; }
    float bottom() const { return offsetMin().y; }
    float right() const { return -offsetMax().x; }
    float top() const { return -offsetMax().y; }
    void SetLeft(float v);
    void SetRight(float v);
    void SetTop(float v);
    void SetBottom(float v);

    // Anchors at one edge of the parent, `inset` from it, `size` long along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Sets the size along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local space (the pivot at the origin).
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    // The parent's RectTransform, or null at the top of a UI tree.
    RectTransform* parentRect() const;
    // Changes whenever rect() or the anchor reference changes; children compare it.
    uint32_t layoutVersion() const;
    // Brings the layout and the Transform up to date now.
    void ForceUpdateRectTransforms() const { const_cast<RectTransform*>(this)->EnsureLayout(); }

    void Awake() override;

private:
    friend class Canvas;
    void EnsureLayout();
    void MarkDirty();
    Canvas* DrivingCanvas();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};

    // Layout cache.
    bool _dirty = true;
    bool _inLayout = false;
    bool _hasWritten = false;
    Rect _rect;
    Vector2 _anchorRef;     // where anchoredPosition (0, 0) puts the pivot, in parent space
    Vector2 _writtenLocal;  // the local x, y last written to the Transform
    uint32_t _version = 1;
    uint32_t _parentVersion = 0;
    const RectTransform* _laidOutParent = nullptr;

    // Cached lookups, checked against the registry's epochs.
    mutable const Transform* _parentTransformSeen = nullptr;
    mutable Ref<RectTransform> _parentRect;
    mutable uint32_t _parentEpoch = 0;
    mutable bool _parentLooked = false;
    mutable bool _parentFound = false;
    Ref<Canvas> _canvas;
    uint32_t _canvasEpoch = 0;
    bool _canvasLooked = false;
};

// A new scene object with a RectTransform, under `parent` (local values kept).
GameObject* CreateUIObject(std::string name, Transform* parent = nullptr);

}  // namespace engine
