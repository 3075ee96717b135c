/*
 * Places a collider's local shape in the world and tells the physics world when the collider
 * comes, goes or turns into a trigger. geometry applies the transform and scale to Shape, and
 * bounds wraps the result in a world-aligned box. The physics world sets _world on registration
 * and clears it on removal, so a null _world means not registered, and OnDisable and the
 * destructor can both run without removing twice.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
}  // namespace

Collider::~Collider() {
    if (_world) _world->Unregister(this);
}

void Collider::SetIsTrigger(bool value) {
    if (_isTrigger == value) return;
    _isTrigger = value;
    if (_world) _world->ColliderChanged(this);
}

void Collider::OnEnable() {
    if (!_world) PhysicsWorld::Get().Register(this);
}

void Collider::OnDisable() {
    if (_world) _world->Unregister(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!gameObject()) return nullptr;
    for (Transform* t = transform(); t; t = t->parent()) {
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

ColliderGeometry Collider::geometry() const {
    const LocalShape s = Shape();
    const Transform* t = transform();
    const Vector3 scale = Abs(t->lossyScale());
    ColliderGeometry g;
    g.kind = s.kind;
    g.position = t->TransformPoint(s.center);
    g.rotation = t->rotation();
    g.direction = s.direction;
    switch (s.kind) {
        case ColliderShapeKind::Sphere: {
            float r = std::fabs(s.size.x) * std::max({scale.x, scale.y, scale.z});
            g.extents = {r, r, r};
            break;
        }
        case ColliderShapeKind::Box:
            g.extents = Vector3::Scale(Abs(s.size), scale) * 0.5f;
            break;
        case ColliderShapeKind::Capsule: {
            const int a = s.direction;
            // The two axes other than a give the radius: for direction 1 those are 2 and 0. The
            // half height never drops below the radius, so a capsule that is too short becomes a
            // ball.
            const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
            const float r = std::fabs(s.size.x) * across;
            const float half = std::max(std::fabs(s.size.y) * scale[a] * 0.5f, r);
            g.extents = {r, half, r};
            break;
        }
    }
    return g;
}

ColliderBounds Collider::bounds() const {
    const ColliderGeometry g = geometry();
    const Vector3 ax = g.rotation * Vector3::right();
    const Vector3 ay = g.rotation * Vector3::up();
    const Vector3 az = g.rotation * Vector3::forward();
    ColliderBounds b;
    b.center = g.position;
    switch (g.kind) {
        case ColliderShapeKind::Sphere:
            b.extents = g.extents;
            break;
        case ColliderShapeKind::Box:
            // Each rotated axis adds its reach: half sizes 1 and 1 turned 45 degrees about z reach
            // 0.707 + 0.707 = 1.414 along x and y.
            b.extents = Abs(ax) * g.extents.x + Abs(ay) * g.extents.y + Abs(az) * g.extents.z;
            break;
        case ColliderShapeKind::Capsule: {
            const Vector3 axis = g.direction == 0 ? ax : (g.direction == 2 ? az : ay);
            const float r = g.extents.x;
            b.extents = Abs(axis) * (g.extents.y - r) + Vector3{r, r, r};
            break;
        }
    }
    return b;
}

}  // namespace engine
