/*
 * Sphere collider whose setters store the value first and then call ShapeChanged, so Shape()
 * already returns the new centre or radius when the change is handled.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 c) {
        _center = c;
        ShapeChanged();
    }
    float radius() const { return _radius; }
    void SetRadius(float r) {
        _radius = r;
        ShapeChanged();
    }

protected:
    LocalShape Shape() const override { return {ColliderShapeKind::Sphere, _center, {_radius, 0, 0}, 1}; }

private:
    Vector3 _center;
    float _radius = 0.5f;
};

}  // namespace engine
