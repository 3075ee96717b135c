#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis; `height` is the total length, end caps included.
class CapsuleCollider final : public Collider {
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
    float height() const { return _height; }
    void SetHeight(float h) {
        _height = h;
        ShapeChanged();
    }
    // 0: x, 1: y, 2: z.
    int direction() const { return _direction; }
    void SetDirection(int axis) {
        _direction = axis < 0 || axis > 2 ? 1 : axis;
        ShapeChanged();
    }

protected:
    LocalShape Shape() const override {
        return {ColliderShapeKind::Capsule, _center, {_radius, _height, 0}, _direction};
    }

private:
    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace engine
