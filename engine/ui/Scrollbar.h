#pragma once
// A bar with a handle that shows which part of a scroll area is visible and moves it when dragged.
// value runs 0..1 along the direction; size is the handle's share of the bar. A press on the bar
// beside the handle jumps the handle there.
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Scrollbar : public Selectable,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler {
public:
    enum class Direction : uint8_t { LeftToRight = 0, RightToLeft, BottomToTop, TopToBottom };

    std::string TypeName() const override { return "Scrollbar"; }

    // The handle's rectangle, a child of the bar's (or of a sliding area inside it); the bar sets
    // its anchors.
    RectTransform* handleRect() const { return _handle.get(); }
    void SetHandleRect(RectTransform* rt);
    Direction direction() const { return _direction; }
    void SetDirection(Direction d);
    bool isVertical() const {
        return _direction == Direction::BottomToTop || _direction == Direction::TopToBottom;
    }

    float value() const { return _value; }
    void SetValue(float v) { Set(v, true); }
    // For the scroll area that follows: moves the handle without raising onValueChanged.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return _size; }
    void SetSize(float s);

    UIEvent<float> onValueChanged;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    // The pointer's place along the bar's sliding area; false off the area's plane.
    bool AlongBar(const PointerEventData& eventData, float& along, float& length, float& handleLength) const;
    RectTransform* SlidingArea() const;

    Ref<RectTransform> _handle;
    Direction _direction = Direction::LeftToRight;
    float _value = 0.0f;
    float _size = 0.2f;
    float _grabOffset = 0.0f;
};

}  // namespace engine
