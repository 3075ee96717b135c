/*
 * Turns anchors, pivot, anchored position and size delta into a local rectangle and a Transform
 * position. Setters store their value and go through MarkDirty into EnsureLayout, which lays out
 * the parent first, recomputes only when something differs and then writes the Transform. Getters
 * of derived values run the same step, so a pending change is settled before it is read. A child
 * learns of a parent's change by comparing version numbers, not by being told.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRegistry.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
// Returns a reference, so an assignment through it changes the vector itself; axis 0 is x, any
// other value is y.
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

RectTransform::RectTransform() {
    // Makes objects that remember having no parent rectangle look again; without it parentRect
    // would go on answering null after the parent gains this component.
    ++UIRegistry::Get().rectTransformEpoch;
}

void RectTransform::Awake() {
    EnsureLayout();
}

void RectTransform::MarkDirty() {
    _dirty = true;
    // Own changes reach the Transform at once; a change of the parent is picked up lazily.
    if (gameObject() && !IsDestroyed()) EnsureLayout();
}

Vector2 RectTransform::anchoredPosition() const {
    // Layout is a lazy cache behind const getters. It must run here because a move made directly
    // on the Transform is only now folded into the stored value.
    const_cast<RectTransform*>(this)->EnsureLayout();
    return _anchoredPosition;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == _anchorMin) return;
    _anchorMin = v;
    MarkDirty();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == _anchorMax) return;
    _anchorMax = v;
    MarkDirty();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == _anchorMin && max == _anchorMax) return;
    _anchorMin = min;
    _anchorMax = max;
    MarkDirty();
}
void RectTransform::SetPivot(Vector2 v) {
    if (v == _pivot) return;
    _pivot = v;
    MarkDirty();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    EnsureLayout();  // adopt a pending move first, so it cannot overwrite this value
    if (v == _anchoredPosition) return;
    _anchoredPosition = v;
    MarkDirty();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == _sizeDelta) return;
    _sizeDelta = v;
    MarkDirty();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(_sizeDelta, _pivot);
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(_sizeDelta, Vector2::one() - _pivot);
}

// Moves the lower-left corner and leaves the upper-right where it is. With size 100, pivot 0.5 and
// position 0, going from -50 to -30 gives d = 20, size 80 and position 10, so the upper corner
// stays at 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    _sizeDelta -= d;
    _anchoredPosition += Mul(d, Vector2::one() - _pivot);
    MarkDirty();
}
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    _sizeDelta += d;
    _anchoredPosition += Mul(d, _pivot);
    MarkDirty();
}

void RectTransform::SetLeft(float v) {
    SetOffsetMin({v, offsetMin().y});
}
void RectTransform::SetBottom(float v) {
    SetOffsetMin({offsetMin().x, v});
}
void RectTransform::SetRight(float v) {
    SetOffsetMax({-v, offsetMax().y});
}
void RectTransform::SetTop(float v) {
    SetOffsetMax({offsetMax().x, -v});
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    // A pending Transform move has to be adopted before the fields are written, or the layout in
    // MarkDirty would replace the new position with it.
    EnsureLayout();
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool far = edge == Edge::Top || edge == Edge::Right;
    float anchor = far ? 1.0f : 0.0f;
    At(_anchorMin, axis) = anchor;
    At(_anchorMax, axis) = anchor;
    At(_sizeDelta, axis) = size;
    float p = At(_pivot, axis);
    // The position is that of the pivot, so the part of the size between pivot and edge is added
    // to the inset. For size 100, inset 10 and pivot 0.5 it is 60 from a near edge and -60 from a
    // far one.
    At(_anchoredPosition, axis) = far ? -inset - size * (1.0f - p) : inset + size * p;
    MarkDirty();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int a = axis == Axis::Horizontal ? 0 : 1;
    RectTransform* p = parentRect();
    float parentSize = 0.0f;
    if (p) {
        Rect pr = p->rect();
        parentSize = a == 0 ? pr.width : pr.height;
    }
    // The anchors already span part of the parent, and the delta supplies the rest: a size of 300
    // in a parent of 400 with anchors 0 to 1 needs -100.
    At(_sizeDelta, a) = size - parentSize * (At(_anchorMax, a) - At(_anchorMin, a));
    MarkDirty();
}

RectTransform* RectTransform::parentRect() const {
    if (!gameObject()) return nullptr;
    Transform* pt = transform()->parent();
    uint32_t epoch = UIRegistry::Get().rectTransformEpoch;
    if (_parentLooked && pt == _parentTransformSeen) {
        if (RectTransform* p = _parentRect.get()) return p;
        // None found before and none made since: still none.
        if (!_parentFound && _parentEpoch == epoch) return nullptr;
    }
    _parentLooked = true;
    _parentTransformSeen = pt;
    _parentEpoch = epoch;
    _parentRect = pt ? pt->gameObject()->GetComponent<RectTransform>() : nullptr;
    _parentFound = _parentRect.get() != nullptr;
    return _parentRect.get();
}

Canvas* RectTransform::DrivingCanvas() {
    uint32_t epoch = UIRegistry::Get().canvasEpoch;
    // A canvas once found is kept while it lives; a miss is looked up again only after the canvas
    // epoch has moved.
    if (!_canvasLooked || (!_canvas && _canvasEpoch != epoch)) {
        _canvasLooked = true;
        _canvasEpoch = epoch;
        _canvas = gameObject()->GetComponent<Canvas>();
    }
    return _canvas.get();
}

Rect RectTransform::rect() const {
    const_cast<RectTransform*>(this)->EnsureLayout();
    return _rect;
}

uint32_t RectTransform::layoutVersion() const {
    const_cast<RectTransform*>(this)->EnsureLayout();
    return _version;
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    // Read after the corners, because getting them runs the layout, which may move the Transform.
    const Matrix4x4& m = transform()->localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        corners[i] = m.MultiplyPoint3x4(corners[i]);
}

void RectTransform::EnsureLayout() {
    // Setters called during a layout come back here through MarkDirty; they leave the dirty flag
    // set and return instead of recursing.
    if (_inLayout || !gameObject() || IsDestroyed()) return;
    _inLayout = true;
    RectTransform* parent = parentRect();
    // A screen-space root canvas owns its rectangle: the screen, in canvas units.
    if (!parent) {
        // Comes before the dirty test below, so whatever the canvas sets here is laid out in this
        // same pass.
        if (Canvas* c = DrivingCanvas()) c->DriveRootRect(*this);
    }
    // The rect() call lays out the parent, and through it the ancestors, so the version read next
    // is current.
    Rect pr = parent ? parent->rect() : Rect{};
    uint32_t pv = parent ? parent->_version : 0;
    Transform* t = transform();
    Vector3 lp = t->localPosition();
    // Only x and y are compared, as z belongs to the Transform. Before the first write there is
    // nothing to compare with, so the Transform's initial position is overwritten.
    bool moved = _hasWritten && (lp.x != _writtenLocal.x || lp.y != _writtenLocal.y);
    bool parentChanged = parent != _laidOutParent || pv != _parentVersion;
    if (!_dirty && !moved && !parentChanged) {
        _inLayout = false;
        return;
    }
    Vector2 pmin{pr.xMin(), pr.yMin()};
    Vector2 psize = pr.size();
    Vector2 aMin = pmin + Mul(_anchorMin, psize);
    Vector2 aMax = pmin + Mul(_anchorMax, psize);
    // The point inside the anchor box that the pivot is measured from. For a parent from -200 to
    // 200, anchors 0 to 1 and pivot 0.5 it is 0.
    Vector2 ref = aMin + Mul(aMax - aMin, _pivot);
    if (moved) {
        // Someone moved the Transform. Against the same parent the move was made relative to the
        // placement we last wrote; after a re-parent it is relative to the new parent.
        Vector2 base = parent == _laidOutParent ? _anchorRef : ref;
        _anchoredPosition = Vector2{lp.x, lp.y} - base;
    }
    Vector2 size = (aMax - aMin) + _sizeDelta;
    Rect r{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    // The anchored position is left out on purpose: a plain move carries the children along
    // through the Transform, so they need no new layout.
    if (!(r == _rect) || !(ref == _anchorRef)) ++_version;
    _rect = r;
    _anchorRef = ref;
    _laidOutParent = parent;
    _parentVersion = pv;
    _dirty = false;
    Vector2 pos = ref + _anchoredPosition;
    if (lp.x != pos.x || lp.y != pos.y) t->SetLocalPosition({pos.x, pos.y, lp.z});
    // Recorded even when the write was skipped, so that the next pass does not take our own
    // position for an outside move.
    _writtenLocal = pos;
    _hasWritten = true;
    _inLayout = false;
}

GameObject* CreateUIObject(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->AddComponent<RectTransform>();
    return go;
}

}  // namespace engine
