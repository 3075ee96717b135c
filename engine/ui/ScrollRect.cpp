/*
 * Scrolls by shifting the content's anchored position, which drags, the coasting and springing in
 * LateUpdate, and the normalized setters used by the scrollbars all change. Edges are measured in
 * viewport-local space, and CalculateOffset turns them into the correction that would cover the
 * viewport again. Movement ends in NotifyIfChanged, which compares position and bounds with the
 * last snapshot, then updates the bars and raises onValueChanged. LateUpdate also measures drag
 * speed against that snapshot, so it must read it before NotifyIfChanged replaces it.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

namespace {
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Min(const Rect& r, int axis) {
    return axis == 0 ? r.x : r.y;
}
float Size(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}

// A spring towards `target` that arrives in about `smoothTime` without overshooting.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0.0f) return current;
    // Elasticity may be 0, which would divide by zero below; the floor turns it into a
    // near-instant snap.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x), so the spring stays stable on long frames. From 0 to 10 at rest, with
    // smoothTime and dt both 0.1: x = 2, e is about 0.147 and the result is about 5.6.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Landing on or beyond the far side of the target counts as arrival; clearing the velocity
    // keeps the spring from swinging back.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

// How far content pulled `over` past an edge shows: ever less the further it is pulled.
float RubberDelta(float over, float viewSize) {
    // With a 100 unit view, 100 units of pull show as about 35 and 200 as about 52; the result
    // approaches the view size but does not reach it.
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(over);
}
}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = _viewport.get()) return v;
    if (!_self && gameObject()) _self = gameObject()->GetComponent<RectTransform>();
    return _self.get();
}

Rect ScrollRect::viewBounds() const {
    RectTransform* v = viewport();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::contentBounds() const {
    RectTransform* c = _content.get();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    // Going through world space puts the corners in the viewport's axes, so they compare directly
    // with viewBounds.
    const Matrix4x4& toView = v->transform()->worldToLocalMatrix();
    float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = -Mathf::Infinity, y1 = -Mathf::Infinity;
    for (const Vector3& w : corners) {
        Vector3 p = toView.MultiplyPoint3x4(w);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Rect r{x0, y0, x1 - x0, y1 - y0};
    // Content smaller than the viewport counts as viewport-sized, grown around its pivot, so it
    // rests against the side its pivot is on.
    Rect view = viewBounds();
    Vector2 pivot = c->pivot();
    if (r.width < view.width) {
        float grow = view.width - r.width;
        r.x -= grow * pivot.x;
        r.width = view.width;
    }
    if (r.height < view.height) {
        float grow = view.height - r.height;
        r.y -= grow * pivot.y;
        r.height = view.height;
    }
    return r;
}

// Tests the content as if it had already moved by `delta`. With content 0..300 and view 0..100, a
// delta of 20 gives -20 and a delta of -230 gives 30. Locked axes and unrestricted movement give
// 0. contentBounds is at least as large as the view, so both edges cannot be short at once and the
// order of the two tests does not matter.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted || !_content) return offset;
    Rect cb = contentBounds(), vb = viewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !_horizontal : !_vertical) continue;
        float lo = Min(cb, axis) + At(delta, axis), hi = lo + Size(cb, axis);
        float vlo = Min(vb, axis), vhi = vlo + Size(vb, axis);
        if (lo > vlo)
            At(offset, axis) = vlo - lo;
        else if (hi < vhi)
            At(offset, axis) = vhi - hi;
    }
    return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
    if (!_content) return 0.0f;
    Rect cb = contentBounds(), vb = viewBounds();
    float hidden = Size(cb, axis) - Size(vb, axis);
    // With nothing hidden the division below would blow up, so the answer is just which side the
    // content sticks out of.
    if (hidden <= 1e-4f) return Min(vb, axis) > Min(cb, axis) + 1e-4f ? 1.0f : 0.0f;
    return (Min(vb, axis) - Min(cb, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedPositionOnAxis(v.x, 0);
    SetNormalizedPositionOnAxis(v.y, 1);
}

// Inverse of NormalizedPosition: with 200 units hidden, 0.25 puts the content's low edge 50 units
// before the viewport's. The value is not clamped, so one outside 0..1 leaves the content past its
// edge until LateUpdate corrects it, if the movement type does so. It works on an axis closed to
// dragging too.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* c = _content.get();
    if (!c || !std::isfinite(value)) return;
    Rect cb = contentBounds(), vb = viewBounds();
    float hidden = Size(cb, axis) - Size(vb, axis);
    float wantMin = Min(vb, axis) - value * hidden;
    float delta = wantMin - Min(cb, axis);
    // Tiny differences are dropped, so rounding in a position read back and set again does not
    // cause another move and event.
    if (std::abs(delta) <= 0.01f) return;
    Vector2 pos = c->anchoredPosition();
    At(pos, axis) += delta;
    c->SetAnchoredPosition(pos);
    // Otherwise leftover coasting would carry the content away from the requested place.
    At(_velocity, axis) = 0.0f;
    // Listeners run before this returns, and the snapshot now holds the new position, so the jump
    // is not taken for drag speed.
    NotifyIfChanged(false);
}

// Only moves the content, leaving locked axes where they are; the next NotifyIfChanged sees the
// difference and raises the event.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = _content.get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!_horizontal) position.x = now.x;
    if (!_vertical) position.y = now.y;
    if (position != now) c->SetAnchoredPosition(position);
}

void ScrollRect::Rebuild() {
    NotifyIfChanged(true);
}

bool ScrollRect::LocalCursor(Vector2 screenPoint, Vector2& local) const {
    RectTransform* v = viewport();
    return v && RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, screenPoint, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // A finger put down on moving content catches it.
    _velocity = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !_content) return;
    // While one pointer drags, a second one cannot take over and reset the start points.
    if (_dragging && e.pointerId != _dragPointer) return;
    // From where the finger went down: the content follows it from the first pixel, the drag
    // threshold is not lost.
    if (!LocalCursor(e.pressPosition, _pointerStartLocal)) return;
    _contentStartPosition = _content->anchoredPosition();
    _dragging = true;
    _dragPointer = e.pointerId;
    onBeginDrag.Invoke(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || e.pointerId != _dragPointer || !isActiveAndEnabled()) return;
    RectTransform* c = _content.get();
    Vector2 local;
    if (!c || !LocalCursor(e.position, local)) return;
    // Worked out from the drag's start rather than added up per event, so the rubber band's
    // shortening does not accumulate and the content returns with the finger.
    Vector2 pos = _contentStartPosition + (local - _pointerStartLocal);
    Vector2 now = c->anchoredPosition();
    if (!_horizontal) pos.x = now.x;
    if (!_vertical) pos.y = now.y;
    Vector2 offset = CalculateOffset(pos - now);
    // Puts the content exactly at its edge, which is the final result for clamped movement.
    // Elastic then gives back part of the pull: 100 units past the edge of a 100 unit view leave
    // about 35 showing.
    pos += offset;
    if (_movementType == MovementType::Elastic) {
        Rect vb = viewBounds();
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0.0f) At(pos, axis) -= RubberDelta(At(offset, axis), Size(vb, axis));
    }
    SetContentAnchoredPosition(pos);
    onDrag.Invoke(e);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (!_dragging || e.pointerId != _dragPointer) return;
    _dragging = false;
    onEndDrag.Invoke(e);
}

void ScrollRect::OnEnable() {
    // The old snapshot may be stale: dropping it makes the next NotifyIfChanged raise the event
    // and keeps LateUpdate from reading a speed out of it.
    _havePrev = false;
    UpdateScrollbars();
}

void ScrollRect::OnDisable() {
    // Later events of an interrupted drag are then ignored by OnDrag and OnEndDrag.
    _dragging = false;
    _velocity = Vector2::zero();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = _content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero());
    if (!_dragging && dt > 0.0f && (offset != Vector2::zero() || _velocity != Vector2::zero())) {
        Vector2 pos = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = At(_velocity, axis);
            if (axis == 0 ? !_horizontal : !_vertical) {
                v = 0.0f;
                continue;
            }
            float& p = At(pos, axis);
            // The spring takes over the coasting velocity, so content flung past an edge slows and
            // turns back without a jolt. It works without inertia too.
            if (_movementType == MovementType::Elastic && At(offset, axis) != 0.0f) {
                p = SmoothDamp(p, p + At(offset, axis), v, _elasticity, dt);
                if (std::abs(v) < 1.0f) v = 0.0f;
            } else if (_inertia) {
                // The power makes the slowdown independent of frame rate: at 0.135, two
                // half-second frames each keep about 0.367 of the speed, together 0.135.
                v *= std::pow(_decelerationRate, dt);
                if (std::abs(v) < 1.0f) v = 0.0f;
                p += v * dt;
            } else {
                v = 0.0f;
            }
        }
        // Tests the position about to be set, so a fast coast stops at the edge within the same
        // frame.
        if (_movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
        SetContentAnchoredPosition(pos);
    }
    // Speed is only measured during a drag and drives the content after release. Blending evens
    // out jittery input: 10 units in 0.02 s is 500 per second, of which one frame takes a fifth.
    if (_dragging && _inertia && dt > 0.0f && _havePrev) {
        Vector2 fresh = (c->anchoredPosition() - _prevPosition) / dt;
        _velocity = Vector2::Lerp(_velocity, fresh, std::min(1.0f, dt * 10.0f));
    }
    NotifyIfChanged(false);
}

void ScrollRect::NotifyIfChanged(bool force) {
    RectTransform* c = _content.get();
    if (!c) return;
    Rect cb = contentBounds(), vb = viewBounds();
    Vector2 pos = c->anchoredPosition();
    bool changed =
        !_havePrev || pos != _prevPosition || !(cb == _prevContentBounds) || !(vb == _prevViewBounds);
    // Stored before listeners run, so a listener that moves or resizes the content is compared
    // with this state and its change is not lost.
    _prevPosition = pos;
    _prevContentBounds = cb;
    _prevViewBounds = vb;
    _havePrev = true;
    if (!changed && !force) return;
    UpdateScrollbars();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    // Without this the previous bar would go on moving the content.
    _hBarListener.Disconnect();
    _hBar = bar;
    if (bar)
        _hBarListener = bar->onValueChanged.AddListener([self = Ref<ScrollRect>(this)](float v) {
            if (ScrollRect* s = self.get()) s->OnScrollbarValue(0, v);
        });
    UpdateScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    _vBarListener.Disconnect();
    _vBar = bar;
    if (bar)
        _vBarListener = bar->onValueChanged.AddListener([self = Ref<ScrollRect>(this)](float v) {
            if (ScrollRect* s = self.get()) s->OnScrollbarValue(1, v);
        });
    UpdateScrollbars();
}

void ScrollRect::OnScrollbarValue(int axis, float value) {
    // Values raised while UpdateScrollbars writes to the bars are echoes of the content's own
    // position and must not move it.
    if (_updatingBars || !isActiveAndEnabled()) return;
    SetNormalizedPositionOnAxis(value, axis);
}

void ScrollRect::UpdateScrollbars() {
    if (!_content || (!_hBar && !_vBar)) return;
    _updatingBars = true;
    Rect cb = contentBounds(), vb = viewBounds();
    Vector2 offset = CalculateOffset(Vector2::zero());
    Scrollbar* bars[2] = {_hBar.get(), _vBar.get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        float size = Size(cb, axis);
        // A 100 unit view on 400 units of content gives 0.25; pulled 20 past an edge it gives 0.2,
        // so the handle shrinks during overscroll.
        bar->SetSize(size > 0.0f ? Mathf::Clamp01((Size(vb, axis) - std::abs(At(offset, axis))) / size)
                                 : 1.0f);
        bar->SetValueWithoutNotify(NormalizedPosition(axis));
    }
    _updatingBars = false;
}

}  // namespace engine
