#pragma once
// Internal to engine/physics: the Bullet objects behind colliders and bodies.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

struct BodyProxy;

struct ColliderProxy {
    Collider* collider = nullptr;
    const Collider* lastCollider = nullptr;  // while spare: whose it was (compared, never used)
    uint32_t id = 0;                         // unique per registration: keys the overlap record
    size_t slot = 0;

    // What `shape` was built from.
    ColliderShapeKind builtKind = ColliderShapeKind::Sphere;
    Vector3 builtExtents;
    int builtDirection = 1;
    std::unique_ptr<btConvexShape> shape;

    std::unique_ptr<btCollisionObject> query;  // in the query world, always
    std::unique_ptr<btCollisionObject> solid;  // in the dynamics world when solid without a body
    bool inQuery = false;
    bool inSolid = false;
    bool inCompound = false;  // a child of `body`'s compound
    // The flags the query world's pairs were filtered with; a change re-adds the object.
    bool filteredTrigger = false;
    BodyProxy* filteredBody = nullptr;

    BodyProxy* body = nullptr;  // the attached body, for triggers too
    uint32_t transformVersion = ~0u;
    uint32_t shapeVersion = ~0u;
    btTransform pose = btTransform::getIdentity();
    btTransform prevPose = btTransform::getIdentity();  // at the end of the last step
    bool hasPrev = false;
    bool changed = true;  // pose, shape or membership changed since the last trigger pass
};

struct BodyProxy {
    Rigidbody* rb = nullptr;
    size_t slot = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;  // made at the first build
    std::vector<ColliderProxy*> parts;
    std::vector<ColliderProxy*> newParts;
    btTransform principal = btTransform::getIdentity();  // centre-of-mass frame in the object's frame
    btVector3 unitInertia{0.1f, 0.1f, 0.1f};
    bool dirty = true;
    bool inWorld = false;           // built: shape, mass and mode are current
    bool inDynamics = false;        // in the dynamics world; a kinematic body of triggers only stays out
    bool teleported = false;        // placed by Rigidbody::SetPosition since the last step: no sweep
    uint32_t writtenVersion = ~0u;  // transform version after our last write
};

}  // namespace engine::physics_detail
