/*
 * Keeps a tree of local placements and derives world placements from it on demand. Setters store
 * local values, converting world input through the parent first, and then call Invalidate, which
 * marks the subtree dirty; the next world read runs UpdateWorld, which pulls fresh values from the
 * ancestors. The hierarchy is held twice, as a parent pointer and as an entry in the parent's
 * child list or the scene's root list, so code that moves an object must change both. SetParent
 * does this and can recompute the local values to hold the object in place.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

void Transform::Invalidate() {
    // Counted before the early return, so a second change to a transform that is already dirty
    // still shows in its version.
    ++_version;
    // A clean child always has clean ancestors, so a dirty transform has only dirty descendants.
    if (_worldDirty) return;
    // Set before the descent, which then stops at each branch that is already dirty.
    _worldDirty = true;
    for (Transform* c : _children)
        c->Invalidate();
}

void Transform::UpdateWorld() const {
    if (!_worldDirty) return;
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    if (_parent) {
        // The parent call brings the parent up to date first, so one read cleans the whole chain
        // of dirty ancestors. The product applies the local matrix first, then the parent's.
        _world = _parent->localToWorldMatrix() * local;
        // Rotation is combined apart from the matrix because the matrix also holds scale.
        // Normalizing stops rounding errors from growing with depth.
        _worldRotation = (_parent->rotation() * _localRotation).normalized();
    } else {
        _world = local;
        _worldRotation = _localRotation;
    }
    _worldDirty = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return _world;
}

Vector3 Transform::position() const {
    UpdateWorld();
    // The translation is in m[3], so the first index of the matrix selects the column.
    return {_world.m[3][0], _world.m[3][1], _world.m[3][2]};
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return _worldRotation;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = _localScale;
    // Multiplies scales axis by axis and ignores rotation, so it is only an approximation when a
    // rotated child sits under an unevenly scaled parent. A local scale of 2 under a parent of 3
    // gives 6.
    for (Transform* p = _parent; p; p = p->_parent)
        s = Vector3::Scale(s, p->_localScale);
    return s;
}

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    Invalidate();
}
void Transform::SetLocalRotation(Quaternion q) {
    _localRotation = q.normalized();
    Invalidate();
}
void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    Invalidate();
}
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    _localPosition = p;
    _localRotation = q.normalized();
    Invalidate();
}

void Transform::SetPosition(Vector3 p) {
    // With an unrotated, unscaled parent at (10,0,0), a world target of (12,0,0) is stored as
    // (2,0,0).
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    Invalidate();
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the inverse of the parent goes on the left to leave
    // the local part.
    _localRotation = (_parent ? Quaternion::Inverse(_parent->rotation()) * q : q).normalized();
    Invalidate();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    _localRotation = (_parent ? Quaternion::Inverse(_parent->rotation()) * q : q).normalized();
    Invalidate();
}

void Transform::Translate(Vector3 v, bool relativeToSelf) {
    SetPosition(position() + (relativeToSelf ? TransformDirection(v) : v));
}

void Transform::Rotate(Vector3 eulers, bool relativeToWorld) {
    Quaternion q = Quaternion::Euler(eulers);
    // The side of the multiplication picks the axes: q on the left turns about world axes, q on
    // the right about the object's own.
    if (relativeToWorld)
        SetRotation(q * rotation());
    else
        SetLocalRotation(_localRotation * q);
}

void Transform::Rotate(Vector3 axis, float degrees, bool relativeToWorld) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (relativeToWorld)
        SetRotation(q * rotation());
    else
        SetLocalRotation(_localRotation * q);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the pivot, then adds the pivot back: 180 degrees about the y axis
    // through the origin takes (1,0,0) to (-1,0,0).
    Vector3 p = point + q * (position() - point);
    SetPositionAndRotation(p, q * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 d = worldPosition - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation is left alone.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

int Transform::GetSiblingIndex() const {
    if (_parent) {
        auto& ch = _parent->_children;
        return static_cast<int>(std::find(ch.begin(), ch.end(), this) - ch.begin());
    }
    GameObject* go = gameObject();
    if (!go->scene()) return 0;
    auto& roots = go->scene()->rootObjects();
    return static_cast<int>(std::find(roots.begin(), roots.end(), go) - roots.begin());
}

// Reordering changes no world value, so nothing is invalidated.
void Transform::SetSiblingIndex(int index) {
    if (!_parent) {
        GameObject* go = gameObject();
        Scene* s = go->scene();
        if (!s) return;
        s->RemoveRoot(go);
        auto& roots = s->_roots;
        size_t at = std::min(static_cast<size_t>(std::max(index, 0)), roots.size());
        roots.insert(roots.begin() + static_cast<std::ptrdiff_t>(at), go);
        return;
    }
    auto& ch = _parent->_children;
    ch.erase(std::remove(ch.begin(), ch.end(), this), ch.end());
    // The index is clamped after the removal and so counts the remaining siblings: moving A to 1
    // in [A,B,C] gives [B,A,C]. Negative values go first; the huge index of SetAsLastSibling goes
    // last.
    size_t at = std::min(static_cast<size_t>(std::max(index, 0)), ch.size());
    ch.insert(ch.begin() + static_cast<std::ptrdiff_t>(at), this);
}

// A transform counts as a child of itself, which lets SetParent refuse itself as a parent with the
// same test.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return t;
}

// Takes the first live match at each level and does not backtrack: if the first of two children
// named "a" lacks "b", "a/b" gives null. An empty path also gives null, not this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (!c->gameObject()->IsDestroyed() && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// Leaves the object in neither a child list nor the root list, so the caller must put it into one
// of them.
void Transform::DetachFromParent() {
    GameObject* go = gameObject();
    if (_parent) {
        auto& ch = _parent->_children;
        ch.erase(std::remove(ch.begin(), ch.end(), this), ch.end());
        _parent = nullptr;
    } else if (go->scene()) {
        go->scene()->RemoveRoot(go);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (go->IsDestroyed() || parent == _parent) return;
    if (parent && (parent->gameObject()->IsDestroyed() || parent->IsChildOf(this))) return;  // no cycles
    // World values must be read before detaching, since they depend on the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    if (parent) {
        _parent = parent;
        parent->_children.push_back(this);
        if (go->scene() != parent->gameObject()->scene()) go->MoveToScene(parent->gameObject()->scene());
    } else {
        Scene* s = go->scene() ? go->scene() : SceneManager::GetActiveScene();
        s->AddRoot(go);
        go->MoveToScene(s);
    }
    if (worldPositionStays) {
        _worldDirty = true;
        _localPosition = _parent ? _parent->InverseTransformPoint(wp) : wp;
        _localRotation = (_parent ? Quaternion::Inverse(_parent->rotation()) * wr : wr).normalized();
        Vector3 ps = _parent ? _parent->lossyScale() : Vector3::one();
        // A zero parent scale cannot be divided out, so the world value is kept as the local one.
        // World 6 under a parent of 3 becomes 2.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        _localScale = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
    // Marked clean so that Invalidate does not stop at once but carries the change down to the
    // children.
    _worldDirty = false;
    Invalidate();
    go->UpdateActiveInHierarchy(_parent ? _parent->gameObject()->activeInHierarchy() : true);
}

}  // namespace engine
