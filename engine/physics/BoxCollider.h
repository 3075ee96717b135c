/*
 * Describes a box collider by its local centre and full size, one unit by default; both setters
 * call ShapeChanged so the physics world's next sync reads Shape again.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 c) {
        _center = c;
        ShapeChanged();
    }
    Vector3 size() const { return _size; }
    void SetSize(Vector3 s) {
        _size = s;
        ShapeChanged();
    }

protected:
    LocalShape Shape() const override { return {ColliderShapeKind::Box, _center, _size, 1}; }

private:
    Vector3 _center;
    Vector3 _size = Vector3::one();
};

}  // namespace engine
