#pragma once
// The runtime's physics: one Bullet dynamics world for bodies and solid colliders, and one collision
// world that holds every collider for trigger overlaps and queries. Stepped in FramePhase::FixedPhysics
// by the fixed delta; after each step OnTriggerEnter goes to both objects of every new overlap that
// involves a trigger. Colliders that moved since the last step are swept along their path, so a fast
// ball cannot pass a thin trigger between two steps.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current runtime's world.
    static PhysicsWorld& Get();

    Vector3 gravity() const { return _gravity; }
    void SetGravity(Vector3 g) { _gravity = g; }

    // One step of `dt` seconds, then the trigger events. The runtime calls it every fixed step.
    void Step(float dt);
    // Brings the query world up to date with the transforms (queries do this themselves).
    void SyncTransforms();

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit, bool queryTriggers);
    int OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results, bool queryTriggers);

    size_t colliderCount() const;
    size_t bodyCount() const;
    // Pairs overlapping at the end of the last step (for tests).
    size_t overlapCount() const;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void ColliderChanged(Collider* c);
    void BodyModeChanged(Rigidbody* rb);
    void ZeroMotion(Rigidbody* rb);

    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
