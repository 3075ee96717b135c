/*
 * Shows a value and a size, both 0..1, as a handle and turns presses and drags on the bar back
 * into a value. The handle covers `size` of the sliding area, and the value moves it through the
 * free length that remains. Pointer handlers get their distances from AlongBar, which measures
 * from the end where the value is 0, so they need no case for direction.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Scrollbar::SetHandleRect(RectTransform* rt) {
    _handle = rt;
    UpdateVisuals();
}

void Scrollbar::SetDirection(Direction d) {
    _direction = d;
    UpdateVisuals();
}

void Scrollbar::SetSize(float s) {
    s = Mathf::Clamp01(s);
    if (s == _size) return;
    _size = s;
    UpdateVisuals();
}

// An unchanged value raises no event, which ends the loop between a bar and a listener that writes
// the value back. The handle is moved before listeners run.
void Scrollbar::Set(float v, bool notify) {
    v = Mathf::Clamp01(v);
    if (v == _value) return;
    _value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(_value);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = _handle.get();
    if (!h) return;
    bool reversed = _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    float v = reversed ? 1.0f - _value : _value;
    // Size 0.25 and value 0.5 give anchors 0.375 to 0.625; at value 1 the handle ends exactly at
    // 1.
    float lo = v * (1.0f - _size);
    float hi = lo + _size;
    if (isVertical())
        h->SetAnchors({0.0f, lo}, {1.0f, hi});
    else
        h->SetAnchors({lo, 0.0f}, {hi, 1.0f});
}

// The handle's anchors are relative to its parent, so pointer distances must be measured in that
// same rectangle.
RectTransform* Scrollbar::SlidingArea() const {
    RectTransform* h = _handle.get();
    if (h && h->parentRect()) return h->parentRect();
    return gameObject()->GetComponent<RectTransform>();
}

// On false the outputs must not be used: the point could not be mapped or the bar has no length.
bool Scrollbar::AlongBar(const PointerEventData& e, float& along, float& length, float& handleLength) const {
    RectTransform* area = SlidingArea();
    if (!area) return false;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, local)) return false;
    Rect r = area->rect();
    bool vertical = isVertical();
    length = vertical ? r.height : r.width;
    along = vertical ? local.y - r.y : local.x - r.x;
    if (_direction == Direction::RightToLeft || _direction == Direction::TopToBottom) along = length - along;
    handleLength = length * _size;
    return length > 0.0f;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    float along = 0, length = 0, handleLength = 0;
    if (!AlongBar(e, along, length, handleLength)) return;
    float start = _value * (length - handleLength);
    if (along >= start && along <= start + handleLength) return;  // on the handle: a drag may follow
    float free = length - handleLength;
    // Centres the handle on the press: length 200, handle 50 and a press at 100 give (100 - 25) /
    // 150 = 0.5.
    SetValue(free > 0.0f ? (along - handleLength * 0.5f) / free : 0.0f);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) {
    // The handle follows from the first movement instead of lagging behind by the drag threshold.
    e.useDragThreshold = false;
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    // Stays 0 for a grab off the handle, whose centre then goes to the pointer.
    _grabOffset = 0.0f;
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    float along = 0, length = 0, handleLength = 0;
    if (!AlongBar(e, along, length, handleLength)) return;
    float centre = _value * (length - handleLength) + handleLength * 0.5f;
    // Grabbed on the handle: keep the grab point under the finger.
    if (std::abs(along - centre) <= handleLength * 0.5f) _grabOffset = along - centre;
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    float along = 0, length = 0, handleLength = 0;
    if (!AlongBar(e, along, length, handleLength)) return;
    float free = length - handleLength;
    // A handle that fills the bar has nowhere to go, and the division below needs free length.
    if (free <= 0.0f) return;
    SetValue((along - _grabOffset - handleLength * 0.5f) / free);
}

}  // namespace engine
