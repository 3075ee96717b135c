#pragma once
// A scroll area: dragging inside the viewport moves the content, horizontally, vertically or both.
// When let go the content keeps its speed and slows down (inertia), and content pulled past an edge
// springs back (elastic) or is stopped at it (clamped). Positions are the content's anchored
// position; the content is expected under the viewport without a scale of its own, so viewport and
// content units agree. Moves run on unscaled time: a paused game still scrolls its menus.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;
class Scrollbar;

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType : uint8_t { Unrestricted = 0, Elastic, Clamped };

    std::string TypeName() const override { return "ScrollRect"; }

    RectTransform* content() const { return _content.get(); }
    void SetContent(RectTransform* rt) { _content = rt; }
    // The visible window; the scroll area's own rectangle when none is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* rt) { _viewport = rt; }

    bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool v) { _horizontal = v; }
    bool vertical() const { return _vertical; }
    void SetVertical(bool v) { _vertical = v; }
    MovementType movementType() const { return _movementType; }
    void SetMovementType(MovementType t) { _movementType = t; }
    // Seconds the spring back from an overscroll roughly takes.
    float elasticity() const { return _elasticity; }
    void SetElasticity(float v) { _elasticity = v > 0.0f ? v : 0.0f; }
    bool inertia() const { return _inertia; }
    void SetInertia(bool v) { _inertia = v; }
    // The part of the speed that is left after one second of coasting.
    float decelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float v) { _decelerationRate = Mathf::Clamp01(v); }

    // Units per second, in content units.
    Vector2 velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    // Ends coasting and springing at once; a drag in progress goes on.
    void StopMovement() { _velocity = Vector2::zero(); }
    bool isDragging() const { return _dragging; }

    // 0 shows the content's left (bottom) edge, 1 its right (top) edge. Content that fits inside
    // the viewport reads 0 or 1 by the side it sticks out of, 0 when it does not.
    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 1); }

    // The bars follow the position and move it when dragged; their size is the visible part.
    Scrollbar* horizontalScrollbar() const { return _hBar.get(); }
    Scrollbar* verticalScrollbar() const { return _vBar.get(); }
    void SetHorizontalScrollbar(Scrollbar* bar);
    void SetVerticalScrollbar(Scrollbar* bar);

    // Raised whenever the content moved or the sizes changed, with the normalized position.
    UIEvent<Vector2> onValueChanged;
    // Drags that the scroll area takes (it must be enabled, and the drag on one of its axes).
    UIEvent<PointerEventData&> onBeginDrag;
    UIEvent<PointerEventData&> onDrag;
    UIEvent<PointerEventData&> onEndDrag;

    // Moves the content to an anchored position as a drag would, raising onValueChanged.
    void SetContentAnchoredPosition(Vector2 position);
    // Recomputes bounds and raises onValueChanged now, not at the next late update.
    void Rebuild();

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // The content's bounds in viewport-local space, and the viewport's own.
    Rect contentBounds() const;
    Rect viewBounds() const;

private:
    float NormalizedPosition(int axis) const;
    void SetNormalizedPositionOnAxis(float value, int axis);
    // How far the content must move so that it covers the viewport (0 where it does).
    Vector2 CalculateOffset(Vector2 delta) const;
    bool LocalCursor(Vector2 screenPoint, Vector2& local) const;
    void UpdateScrollbars();
    void OnScrollbarValue(int axis, float value);
    void NotifyIfChanged(bool force);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    mutable Ref<RectTransform> _self;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;

    Vector2 _velocity;
    bool _dragging = false;
    int _dragPointer = 0;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
    Vector2 _prevPosition;
    Rect _prevContentBounds;
    Rect _prevViewBounds;
    bool _havePrev = false;

    Ref<Scrollbar> _hBar, _vBar;
    ScopedConnection _hBarListener, _vBarListener;
    bool _updatingBars = false;
};

}  // namespace engine
