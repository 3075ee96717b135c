#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderProxy;
}

enum class ColliderShapeKind : uint8_t { Sphere, Box, Capsule };

// World-space box around a collider. Same fields as the render library's Bounds, which physics
// cannot include; it can become that type once Bounds lives in the core.
struct ColliderBounds {
    Vector3 center;
    Vector3 extents;  // half the size
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
};

// A collider's shape placed in the world, scale applied: what the physics world builds from.
struct ColliderGeometry {
    ColliderShapeKind kind = ColliderShapeKind::Sphere;
    Vector3 position;     // world centre of the shape
    Quaternion rotation;  // world rotation of the transform
    // Sphere: radius in x. Box: half size. Capsule: radius in x, half of the total height in y.
    Vector3 extents;
    int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
};

// Base of the shapes. A collider with no body above it is static; under a Rigidbody it moves with
// the body. Disabling it (or deactivating its object) takes it out of the world.
// Subclasses that override OnEnable or OnDisable must call these.
class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports overlaps (OnTriggerEnter) and never pushes anything.
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool value);

    const PhysicsMaterial& material() const { return _material; }
    void SetMaterial(const PhysicsMaterial& m) { _material = m; }

    // The nearest active and enabled Rigidbody on this object or above it.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape.
    ColliderBounds bounds() const;
    ColliderGeometry geometry() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape in the transform's own space, before scale.
    struct LocalShape {
        ColliderShapeKind kind;
        Vector3 center;
        Vector3 size;  // sphere: radius in x; box: full size; capsule: radius in x, total height in y
        int direction;
    };
    virtual LocalShape Shape() const = 0;
    // Subclasses call this when a shape parameter changes.
    void ShapeChanged() { ++_shapeVersion; }

private:
    friend class PhysicsWorld;
    bool _isTrigger = false;
    PhysicsMaterial _material;
    uint32_t _shapeVersion = 0;
    PhysicsWorld* _world = nullptr;
    physics_detail::ColliderProxy* _proxy = nullptr;
};

}  // namespace engine
