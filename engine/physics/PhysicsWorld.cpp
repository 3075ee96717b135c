/*
 * Runs collision, rigid bodies and trigger events on two Bullet worlds: dynamics simulates solid
 * shapes, while query holds the registered colliders for rays, overlaps and triggers. A step
 * copies changed transforms into the proxies, lets Resolve place colliders in the right world or
 * body, simulates, writes body poses back, then finds new overlaps and calls the callbacks.
 * Registration and mode changes set dirty flags, and Resolve does the rest at the next step or
 * query. Worlds, compounds and user pointers refer to proxies and shapes by raw pointer, so these
 * must be detached before they are freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BulletMemory.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletProxies.h"

namespace engine {

using physics_detail::BodyProxy;
using physics_detail::ColliderProxy;
using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

constexpr float kMinExtent = 1e-4f;
constexpr float kMovedSqr = 1e-10f;

ColliderProxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<ColliderProxy*>(o->getUserPointer()) : nullptr;
}
ColliderProxy* ProxyOf(const btBroadphaseProxy* p) {
    return p ? ProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

// Pairs that can raise trigger events: one side a trigger, and not two parts of one thing.
bool Relevant(const ColliderProxy& a, const ColliderProxy& b) {
    if (!a.filteredTrigger && !b.filteredTrigger) return false;
    if (a.collider->gameObject() == b.collider->gameObject()) return false;
    if (a.filteredBody && a.filteredBody == b.filteredBody) return false;
    return true;
}

// Puts the smaller id in the high half so that a pair has one key whichever side is named first: 7
// and 3 give 3 << 32 | 7, the same as 3 and 7.
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

btTransform PoseOf(const Transform* t) {
    return btTransform(ToBt(t->rotation()), ToBt(t->position()));
}

bool Near(Vector3 a, Vector3 b) {
    Vector3 d = a - b;
    return std::fabs(d.x) <= 1e-6f && std::fabs(d.y) <= 1e-6f && std::fabs(d.z) <= 1e-6f;
}

bool NearPose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    return std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// Weights the parts of a compound by size in Build. The extents are half sizes, so a capsule of
// radius 0.5 and half height 1 has a cylinder 1 long: 0.785 + 0.524 = 1.309.
float Volume(const ColliderProxy& p) {
    const Vector3 e = p.builtExtents;
    switch (p.builtKind) {
        case ColliderShapeKind::Sphere:
            return 4.18879f * e.x * e.x * e.x;
        case ColliderShapeKind::Box:
            return 8.0f * e.x * e.y * e.z;
        case ColliderShapeKind::Capsule:
            return 3.14159265f * e.x * e.x * (2.0f * (e.y - e.x)) + 4.18879f * e.x * e.x * e.x;
    }
    return 1.0f;
}

// Touching surfaces use the average of both materials, per collider even inside a compound body.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                  const btCollisionObjectWrapper* w1, int, int) {
    // The shape's user pointer is used because inside a compound the wrapper names the child
    // shape, while the object is the whole body. The average replaces the values Bullet worked out
    // from the two objects.
    const auto* a = static_cast<const ColliderProxy*>(w0->getCollisionShape()->getUserPointer());
    const auto* b = static_cast<const ColliderProxy*>(w1->getCollisionShape()->getUserPointer());
    if (a && b) {
        const PhysicsMaterial& ma = a->collider->material();
        const PhysicsMaterial& mb = b->collider->material();
        cp.m_combinedRestitution = (ma.bounciness + mb.bounciness) * 0.5f;
        cp.m_combinedFriction = (ma.friction + mb.friction) * 0.5f;
    }
    return true;
}

// Two colliders that both kept still since the last pass overlap exactly as they did: their contact
// points are kept instead of computed again. Every other pair starts from an empty manifold, so no
// point left over from an earlier pose can count.
void QueryNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                       const btDispatcherInfo& info) {
    const ColliderProxy* a = ProxyOf(pair.m_pProxy0);
    const ColliderProxy* b = ProxyOf(pair.m_pProxy1);
    if (pair.m_algorithm) {
        if (a && b && !a->changed && !b->changed) return;
        static thread_local btManifoldArray manifolds;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i)
            manifolds[i]->clearManifold();
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Replaces Bullet's group and mask test in the query world's pair cache. The cache asks when two
// boxes begin to overlap, not at each step, which is why a changed trigger flag or body means the
// object must be added again.
struct QueryFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ColliderProxy* a = ProxyOf(p0);
        const ColliderProxy* b = ProxyOf(p1);
        return a && b && Relevant(*a, *b);
    }
};

struct SweepHit {
    ColliderProxy* other;
    float fraction;
};

// Collects every relevant collider the swept shape touches, not only the closest.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const ColliderProxy* mover, std::vector<SweepHit>* out) : _mover(mover), _out(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderProxy* other = ProxyOf(proxy);
        return other && other != _mover && Relevant(*_mover, *other);
    }
    // Returning the fraction unchanged leaves the search limit at 1, so a near hit does not hide
    // colliders further along the path.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        if (ColliderProxy* other = ProxyOf(r.m_hitCollisionObject)) _out->push_back({other, r.m_hitFraction});
        return m_closestHitFraction;
    }
    const ColliderProxy* _mover;
    std::vector<SweepHit>* _out;
};

struct Touch {
    uint64_t key;
    float fraction;  // along this step's motion; 1 for an overlap found only at the end
    Collider* a;
    Collider* b;
};

struct TriggerEvent {
    float fraction;
    uint32_t seq;
    Collider* a;
    Collider* b;
};

}  // namespace

// The worlds keep pointers to the configuration, dispatchers, broadphases and solver, so those are
// declared before them and destroyed after them. Proxies are held by unique_ptr because Bullet
// objects and colliders point at them, and their address must survive growth and reordering of the
// vectors.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    btCollisionDispatcher queryDispatcher{&config};
    btDbvtBroadphase queryBroadphase;
    btCollisionWorld query{&queryDispatcher, &queryBroadphase, &config};
    QueryFilter filter;

    Runtime* runtime = nullptr;
    int hookId = 0;
    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    uint32_t nextId = 1;
    bool dirty = false;
    bool dispatching = false;
    int triggerCount = 0;

    // Scratch and records, reused so a warm step allocates nothing.
    std::vector<uint64_t> record;  // sorted keys of the pairs overlapping after the last step
    std::vector<uint64_t> nextRecord;
    std::vector<Touch> touches;
    std::vector<TriggerEvent> events;
    std::vector<SweepHit> hits;
    std::vector<btScalar> masses;
    std::vector<BodyProxy*> rebuild;

    Impl() {
        query.getPairCache()->setOverlapFilterCallback(&filter);
        queryDispatcher.setNearCallback(&QueryNearCallback);
    }

    // Proxies of colliders that left the world, kept for the next registration: pooled objects
    // switch their colliders on and off all through play, and the same collider finds its old
    // proxy with its shape still built.
    static constexpr size_t kMaxSpares = 256;
    std::vector<std::unique_ptr<ColliderProxy>> spares;

    // Expects a proxy already detached from both worlds. The shape and Bullet objects stay, while
    // the versions go to ~0u so that SyncCollider reads the next collider's transform instead of
    // returning early, and hasPrev is dropped so that no sweep runs from the old place.
    void KeepSpare(std::unique_ptr<ColliderProxy> p) {
        if (spares.size() >= kMaxSpares) return;  // freed here
        p->lastCollider = p->collider;
        p->collider = nullptr;
        p->body = nullptr;
        p->filteredBody = nullptr;
        p->filteredTrigger = false;
        p->hasPrev = false;
        p->changed = true;
        p->transformVersion = ~0u;
        p->shapeVersion = ~0u;
        spares.push_back(std::move(p));
    }

    std::unique_ptr<ColliderProxy> TakeSpare(const Collider* c) {
        if (spares.empty()) {
            auto p = std::make_unique<ColliderProxy>();
            p->query = std::make_unique<btCollisionObject>();
            return p;
        }
        size_t pick = spares.size() - 1;
        // Looks for the proxy this collider had before, since its shape may still fit; otherwise
        // the last spare is used and SyncCollider rebuilds the shape if it differs. The address is
        // only compared, as that collider may be gone.
        for (size_t i = 0; i < spares.size(); ++i)
            if (spares[i]->lastCollider == c) pick = i;
        std::unique_ptr<ColliderProxy> p = std::move(spares[pick]);
        spares[pick] = std::move(spares.back());
        spares.pop_back();
        return p;
    }

    // Shapes ------------------------------------------------------------------------------------

    void DetachShape(ColliderProxy& p) {
        if (p.inQuery) {
            query.removeCollisionObject(p.query.get());
            p.inQuery = false;
        }
        if (p.inSolid) {
            dynamics.removeCollisionObject(p.solid.get());
            p.inSolid = false;
        }
        // A part cannot leave a compound alone, because mass, centre and inertia were worked out
        // from all parts together. The whole body is stripped and marked dirty, and Resolve builds
        // it again. The caller must see that the world's dirty flag is set.
        if (p.inCompound && p.body) {
            BodyProxy& b = *p.body;
            Strip(b);
        }
        p.inCompound = false;
    }

    void BuildShape(ColliderProxy& p, const ColliderGeometry& g) {
        // The old shape is freed when the new one is moved in below, and both worlds and the
        // compound hold it by raw pointer, so everything is detached first.
        DetachShape(p);
        p.builtKind = g.kind;
        p.builtDirection = g.direction;
        p.builtExtents = {std::max(g.extents.x, kMinExtent), std::max(g.extents.y, kMinExtent),
                          std::max(g.extents.z, kMinExtent)};
        const Vector3 e = p.builtExtents;
        std::unique_ptr<btConvexShape> shape;
        switch (g.kind) {
            case ColliderShapeKind::Sphere:
                shape = std::make_unique<btSphereShape>(e.x);
                break;
            case ColliderShapeKind::Box:
                shape = std::make_unique<btBoxShape>(ToBt(e));
                break;
            case ColliderShapeKind::Capsule: {
                float r = e.x;
                // Bullet takes the length between the cap centres: a half height of 1 and radius
                // 0.5 give 2 * (1 - 0.5) = 1. A capsule no taller than its caps gives 0, a ball.
                float cylinder = std::max(0.0f, 2.0f * (e.y - r));
                if (g.direction == 0)
                    shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
                else if (g.direction == 2)
                    shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
                else
                    shape = std::make_unique<btCapsuleShape>(r, cylinder);
                break;
            }
        }
        shape->setUserPointer(&p);
        p.query->setCollisionShape(shape.get());
        if (p.solid) p.solid->setCollisionShape(shape.get());
        p.shape = std::move(shape);
        dirty = true;
    }

    // The radius of the largest ball inside the built shape.
    static btScalar InnerRadius(const ColliderProxy& p) {
        const Vector3 e = p.builtExtents;
        switch (p.builtKind) {
            case ColliderShapeKind::Sphere:
            case ColliderShapeKind::Capsule:
                return e.x;
            case ColliderShapeKind::Box:
                return std::min(e.x, std::min(e.y, e.z));
        }
        return 0.0f;
    }

    // A sphere that only changed size (a star or the ball scaling up) keeps its shape and its place
    // in the worlds: rebuilding would take it out and put it back every frame of the change. Other
    // kinds carry a margin tied to their size, so they are rebuilt.
    bool ResizeInPlace(ColliderProxy& p, ColliderShapeKind kind, Vector3 extents) {
        // A compound's child is excluded because a new size changes the body's centre, inertia and
        // bounds, which only a full rebuild works out. The broadphase box still has the old size
        // after this; SyncCollider and UpdateQueryAabbs refresh it.
        if (!p.shape || kind != ColliderShapeKind::Sphere || p.builtKind != kind || p.inCompound)
            return false;
        static_cast<btSphereShape*>(p.shape.get())->setUnscaledRadius(extents.x);
        p.builtExtents = extents;
        return true;
    }

    // Reads the collider's transform and shape when either changed. Rebuilding a shape marks the
    // world dirty; Resolve puts it back where it belongs.
    void SyncCollider(ColliderProxy& p) {
        Collider* c = p.collider;
        Transform* t = c->transform();
        // A collider at rest ends here at the cost of two comparisons. The versions catch changes
        // of transform and shape, not of trigger flag or body, which go through the dirty flag.
        if (p.shape && t->version() == p.transformVersion && c->_shapeVersion == p.shapeVersion) return;
        ColliderGeometry g = c->geometry();
        p.transformVersion = t->version();
        p.shapeVersion = c->_shapeVersion;
        const btTransform pose(ToBt(g.rotation), ToBt(g.position));
        if (!p.shape || !(pose == p.pose)) p.changed = true;
        p.pose = pose;
        Vector3 e{std::max(g.extents.x, kMinExtent), std::max(g.extents.y, kMinExtent),
                  std::max(g.extents.z, kMinExtent)};
        if (!p.shape || g.kind != p.builtKind || g.direction != p.builtDirection ||
            !Near(e, p.builtExtents)) {
            if (!ResizeInPlace(p, g.kind, e)) BuildShape(p, g);
            p.changed = true;
        }
        p.query->setWorldTransform(p.pose);
        if (p.inSolid) {
            p.solid->setWorldTransform(p.pose);
            dynamics.updateSingleAabb(p.solid.get());
        }
    }

    // The query world is never stepped, so its boxes go stale unless refreshed here before a ray,
    // an overlap test or the pair search.
    void UpdateQueryAabbs() {
        for (auto& p : colliders)
            if (p->inQuery && p->changed) query.updateSingleAabb(p->query.get());
    }

    void SyncAll() {
        for (auto& p : colliders)
            SyncCollider(*p);
    }

    // Bodies ------------------------------------------------------------------------------------

    // Takes the body out of the world and empties its compound; Build puts it back.
    void Strip(BodyProxy& b) {
        if (b.inDynamics) {
            dynamics.removeRigidBody(b.body.get());
            b.inDynamics = false;
        }
        b.inWorld = false;
        while (b.compound->getNumChildShapes() > 0)
            b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        for (ColliderProxy* part : b.parts)
            part->inCompound = false;
        // newParts must survive this: Resolve has filled it before stripping, and Build takes it
        // over as the new list.
        b.parts.clear();
        b.dirty = true;
    }

    // Sets what differs between kinematic and dynamic. forceActivationState is needed because the
    // plain setter does not leave DISABLE_DEACTIVATION, so a body turned from kinematic to dynamic
    // would never sleep. The material flag makes Bullet call ContactAdded for this body.
    void ApplyMode(BodyProxy& b) {
        btRigidBody* body = b.body.get();
        Rigidbody* rb = b.rb;
        if (rb->_isKinematic) {
            body->setMassProps(0.0f, btVector3(0, 0, 0));
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                    btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            body->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body->setMassProps(rb->_mass, b.unitInertia * rb->_mass);
            body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
                                    btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            body->forceActivationState(ACTIVE_TAG);
            body->setDeactivationTime(0.0f);
        }
        body->updateInertiaTensor();
    }

    // Builds the body from newParts after Strip has emptied it. Children are first placed relative
    // to the object, then moved into the principal frame, because Bullet takes a body's origin as
    // its centre of mass. Two equal boxes at x 0 and 2 put the centre at 1 and end as children at
    // -1 and 1.
    void Build(BodyProxy& b) {
        Transform* t = b.rb->transform();
        const btTransform objectPose = PoseOf(t);
        const btTransform toObject = objectPose.inverse();
        b.parts.swap(b.newParts);
        b.newParts.clear();
        masses.clear();
        float total = 0.0f;
        for (ColliderProxy* part : b.parts) {
            b.compound->addChildShape(toObject * part->pose, part->shape.get());
            part->inCompound = true;
            masses.push_back(Volume(*part));
            total += masses.back();
        }
        btVector3 inertia(0.1f, 0.1f, 0.1f);
        b.principal.setIdentity();
        if (!b.parts.empty() && total > 0.0f) {
            // Volumes become shares that add up to 1, so the resulting inertia is that of a body
            // of mass 1 and ApplyMode only has to multiply it by the real mass. Volumes 1 and 3
            // give 0.25 and 0.75.
            for (btScalar& m : masses)
                m /= total;
            b.compound->calculatePrincipalAxisTransform(masses.data(), b.principal, inertia);
            const btTransform toPrincipal = b.principal.inverse();
            for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
                b.compound->updateChildTransform(i, toPrincipal * b.compound->getChildTransform(i), false);
            b.compound->recalculateLocalAabb();
        }
        // Bullet reads a zero inertia component as no rotation about that axis, hence the floor.
        b.unitInertia = btVector3(std::max(inertia.x(), 1e-6f), std::max(inertia.y(), 1e-6f),
                                  std::max(inertia.z(), 1e-6f));
        // The btRigidBody outlives rebuilds, so its velocity carries over when parts change; the
        // Rigidbody's velocity fields are copied in here only at the first build. With no motion
        // state, poses travel through PreStep and PostStep.
        if (!b.body) {
            btRigidBody::btRigidBodyConstructionInfo info(b.rb->_mass, nullptr, b.compound.get(),
                                                          b.unitInertia * b.rb->_mass);
            b.body = std::make_unique<btRigidBody>(info);
            b.body->setSleepingThresholds(0.05f, 0.05f);
            b.body->setLinearVelocity(ToBt(b.rb->_velocity));
            b.body->setAngularVelocity(ToBt(b.rb->_angularVelocity));
        } else {
            b.body->setCollisionShape(b.compound.get());
        }
        ApplyMode(b);
        b.body->setCenterOfMassTransform(objectPose * b.principal);
        b.inWorld = true;
        t->position();
        b.writtenVersion = t->version();
        b.dirty = false;
        // Kinematic with triggers only: nothing to push and nothing to integrate.
        if (b.parts.empty() && b.rb->_isKinematic) return;
        int group, mask;
        if (b.parts.empty()) {
            // Only triggers (or nothing): falls, but touches no other body.
            group = btBroadphaseProxy::DefaultFilter;
            // Bullet pairs two objects only if each one's group is in the other's mask, so an
            // empty mask keeps the body out of every pair.
            mask = 0;
        } else if (b.rb->_isKinematic) {
            group = btBroadphaseProxy::KinematicFilter;
            mask = btBroadphaseProxy::AllFilter ^
                   (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter);
        } else {
            group = btBroadphaseProxy::DefaultFilter;
            mask = btBroadphaseProxy::AllFilter;
        }
        dynamics.addRigidBody(b.body.get(), group, mask);
        if (b.rb->_isKinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
        b.inDynamics = true;
    }

    // Associations ------------------------------------------------------------------------------

    // Puts every collider where it belongs: its query object, a static solid, or a body's compound.
    void Resolve() {
        dirty = false;
        for (auto& b : bodies)
            b->newParts.clear();
        triggerCount = 0;
        for (auto& up : colliders) {
            ColliderProxy& p = *up;
            if (!p.shape) SyncCollider(p);
            Rigidbody* rb = p.collider->attachedRigidbody();
            BodyProxy* b = rb ? rb->_proxy : nullptr;
            const bool trigger = p.collider->isTrigger();
            p.body = b;
            // Pairs were filtered with the old flag and body. Removing the object drops its pairs,
            // and adding it again below filters them anew.
            if (p.inQuery && (p.filteredTrigger != trigger || p.filteredBody != b)) {
                query.removeCollisionObject(p.query.get());
                p.inQuery = false;
            }
            if (!p.inQuery) {
                p.filteredTrigger = trigger;
                p.filteredBody = b;
                p.query->setWorldTransform(p.pose);
                query.addCollisionObject(p.query.get(), btBroadphaseProxy::DefaultFilter,
                                         btBroadphaseProxy::AllFilter);
                p.inQuery = true;
                p.changed = true;
            }
            if (trigger) ++triggerCount;
            // A solid with a body takes part through the body's compound and a trigger through the
            // query world alone, so only a solid without a body needs a static object.
            const bool wantSolid = !trigger && !b;
            if (p.inSolid && !wantSolid) {
                dynamics.removeCollisionObject(p.solid.get());
                p.inSolid = false;
            }
            if (!p.inSolid && wantSolid) {
                if (!p.solid) {
                    p.solid = std::make_unique<btCollisionObject>();
                    p.solid->setUserPointer(&p);
                    p.solid->setCollisionShape(p.shape.get());
                    p.solid->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                               btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
                }
                p.solid->setWorldTransform(p.pose);
                dynamics.addCollisionObject(p.solid.get(), btBroadphaseProxy::StaticFilter,
                                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
                p.inSolid = true;
            }
            if (!trigger && b) b->newParts.push_back(&p);
        }
        // Strip every changed body before building any, so a collider that moved from one body to
        // another ends up only in the new one.
        rebuild.clear();
        for (auto& b : bodies) {
            // A collider that moved from one body to another shows in both lists, so both bodies
            // are rebuilt. The vectors are compared in order too, so the same parts in another
            // order also count as a change.
            if (b->dirty || !b->inWorld || b->newParts != b->parts) rebuild.push_back(b.get());
        }
        for (BodyProxy* b : rebuild)
            Strip(*b);
        for (BodyProxy* b : rebuild)
            Build(*b);
    }

    // Stepping ----------------------------------------------------------------------------------

    void PreStep(float dt, Vector3 gravity) {
        for (auto& up : bodies) {
            BodyProxy& b = *up;
            if (!b.inWorld) continue;
            Rigidbody* rb = b.rb;
            Transform* t = rb->transform();
            if (rb->_hasMovePosition) t->SetPosition(rb->_movePosition);
            if (rb->_hasMoveRotation) t->SetRotation(rb->_moveRotation);
            rb->_hasMovePosition = rb->_hasMoveRotation = false;
            const btTransform objectPose = PoseOf(t);
            UpdateChildPoses(b, objectPose);
            btRigidBody* body = b.body.get();
            if (rb->_isKinematic) {
                if (b.inDynamics) body->setWorldTransform(objectPose * b.principal);
                rb->ClearPending();
                continue;
            }
            if (t->version() != b.writtenVersion) {
                // Moved by code since our last write: teleport, keeping the velocity.
                body->setCenterOfMassTransform(objectPose * b.principal);
                body->activate(true);
            }
            const RigidbodyConstraints k = rb->_constraints;
            const btVector3 linearFactor(HasFlag(k, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                         HasFlag(k, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                         HasFlag(k, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f);
            const btVector3 angularFactor(HasFlag(k, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                          HasFlag(k, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                          HasFlag(k, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f);
            body->setLinearFactor(linearFactor);
            body->setAngularFactor(angularFactor);
            // Must come after Step sets the world's gravity, because that call overwrites the
            // gravity of each active body, including those with gravity switched off.
            body->setGravity(rb->_useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
            // Drag as a per-step factor 1 - drag * dt, expressed as Bullet's damping.
            auto damping = [dt](float drag) {
                // Bullet multiplies velocity by (1 - damping) ^ dt, so damping is solved from the
                // wanted factor f. Drag 1 at dt 0.02 gives f = 0.98 and damping 1 - 0.98 ^ 50 =
                // 0.636, which over one step is 0.98 again. Drag at or above 1 / dt gives f = 0
                // and stops the body.
                float f = std::max(0.0f, 1.0f - drag * dt);
                return drag <= 0.0f ? 0.0f : 1.0f - std::pow(f, 1.0f / dt);
            };
            body->setDamping(damping(rb->_drag), damping(rb->_angularDrag));

            // Accelerations are scaled by the mass to join the forces: 3 on a mass of 2 adds 6.
            // Angular acceleration is instead turned straight into a velocity change over dt.
            const Vector3 force = rb->_force + rb->_acceleration * rb->_mass;
            const Vector3 dv = rb->_velocityChange;
            const Vector3 dw = rb->_angularAcceleration * dt + rb->_angularVelocityChange;
            // Only a real request wakes the body; calling activate at every step would keep it
            // from ever falling asleep.
            const bool pending = force.sqrMagnitude() > 0 || rb->_impulse.sqrMagnitude() > 0 ||
                                 dv.sqrMagnitude() > 0 || dw.sqrMagnitude() > 0 ||
                                 rb->_torque.sqrMagnitude() > 0 || rb->_torqueImpulse.sqrMagnitude() > 0;
            if (pending) {
                body->activate(true);
                body->applyCentralForce(ToBt(force));
                body->applyCentralImpulse(ToBt(rb->_impulse));
                // Setting a velocity bypasses the freeze factors, so the change is multiplied by
                // them here; the force and impulse calls apply them on their own.
                body->setLinearVelocity(body->getLinearVelocity() + ToBt(dv) * linearFactor);
                body->applyTorque(ToBt(rb->_torque));
                body->applyTorqueImpulse(ToBt(rb->_torqueImpulse));
                body->setAngularVelocity(body->getAngularVelocity() + ToBt(dw) * angularFactor);
            }
            rb->ClearPending();
        }
    }

    // Colliders on child objects may move relative to their body.
    void UpdateChildPoses(BodyProxy& b, const btTransform& objectPose) {
        GameObject* own = b.rb->gameObject();
        btTransform toChild;
        bool haveInverse = false;
        // Build adds children in the order of parts and Strip empties both, so index i means the
        // same collider in each.
        for (size_t i = 0; i < b.parts.size(); ++i) {
            ColliderProxy* part = b.parts[i];
            if (part->collider->gameObject() == own) continue;
            if (!haveInverse) {
                toChild = (objectPose * b.principal).inverse();
                haveInverse = true;
            }
            const btTransform local = toChild * part->pose;
            const int index = static_cast<int>(i);
            if (!NearPose(local, b.compound->getChildTransform(index)))
                b.compound->updateChildTransform(index, local, true);
        }
    }

    void PostStep() {
        for (auto& up : bodies) {
            BodyProxy& b = *up;
            // A sleeping body is not written, so its transform version stays put and SyncCollider
            // has nothing to do for its colliders.
            if (!b.inWorld || b.rb->_isKinematic || !b.body->isActive()) continue;
            const btTransform objectPose = b.body->getWorldTransform() * b.principal.inverse();
            Transform* t = b.rb->transform();
            t->SetPositionAndRotation(FromBt(objectPose.getOrigin()), FromBt(objectPose.getRotation()));
            t->position();
            // Taken after the write, so that PreStep sees a difference only when other code has
            // moved the transform.
            b.writtenVersion = t->version();
        }
    }

    // Trigger events ----------------------------------------------------------------------------

    void Detect() {
        // Finds pairs that overlap now but did not after the last step, and orders them by when
        // they met along the step. nextRecord holds only overlaps at the end of the step; a pair
        // seen by the sweep alone is an event but is not recorded, so passing through again next
        // step raises another.
        nextRecord.clear();
        touches.clear();
        events.clear();
        // Always, so the broadphase is right when the first trigger arrives.
        UpdateQueryAabbs();
        if (triggerCount > 0) {
            query.computeOverlappingPairs();
            queryDispatcher.dispatchAllCollisionPairs(query.getPairCache(), query.getDispatchInfo(),
                                                      &queryDispatcher);
            for (int i = 0; i < queryDispatcher.getNumManifolds(); ++i) {
                btPersistentManifold* m = queryDispatcher.getManifoldByIndexInternal(i);
                ColliderProxy* a = ProxyOf(m->getBody0());
                ColliderProxy* b = ProxyOf(m->getBody1());
                if (!a || !b || !Relevant(*a, *b)) continue;
                // Bullet also keeps points of shapes that are close but apart, so a contact alone
                // proves nothing; the distance has to be zero or less.
                bool overlapping = false;
                for (int j = 0; j < m->getNumContacts() && !overlapping; ++j)
                    overlapping = m->getContactPoint(j).getDistance() <= 0.0f;
                if (!overlapping) continue;
                const uint64_t key = PairKey(a->id, b->id);
                nextRecord.push_back(key);
                touches.push_back({key, 1.0f, a->collider, b->collider});
            }
            // Anything that moved sweeps its path, so nothing is passed between two steps.
            for (auto& up : colliders) {
                ColliderProxy& p = *up;
                // A collider with no previous pose or a body placed by hand has no path: sweeping
                // would report everything between two unrelated places.
                if (!p.hasPrev || !p.inQuery || (p.body && p.body->teleported)) continue;
                // A shape that moved less than its own inner radius overlaps, at the end of the step,
                // anything it crossed: only faster ones need the sweep.
                const btScalar moved = (p.pose.getOrigin() - p.prevPose.getOrigin()).length2();
                const btScalar inner = InnerRadius(p);
                // Squares are compared to avoid a root: radius 0.5 moving 0.4 gives 0.16 < 0.25
                // and skips the sweep, moving 0.6 gives 0.36 and sweeps.
                if (moved <= kMovedSqr || moved < inner * inner) continue;
                hits.clear();
                SweepCallback cb(&p, &hits);
                query.convexSweepTest(p.shape.get(), p.prevPose, p.pose, cb, 0.0f);
                for (const SweepHit& h : hits)
                    touches.push_back(
                        {PairKey(p.id, h.other->id), h.fraction, p.collider, h.other->collider});
            }
        }
        std::sort(nextRecord.begin(), nextRecord.end());
        nextRecord.erase(std::unique(nextRecord.begin(), nextRecord.end()), nextRecord.end());
        // Groups the sightings of a pair with the earliest first, so the loop below keeps that
        // one: fractions 1 and 0.3 for one key leave the event at 0.3.
        std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
            return x.key != y.key ? x.key < y.key : x.fraction < y.fraction;
        });
        uint32_t seq = 0;
        for (size_t i = 0; i < touches.size(); ++i) {
            if (i > 0 && touches[i].key == touches[i - 1].key) continue;
            if (std::binary_search(record.begin(), record.end(), touches[i].key)) continue;
            events.push_back({touches[i].fraction, seq++, touches[i].a, touches[i].b});
        }
        std::sort(events.begin(), events.end(), [](const TriggerEvent& x, const TriggerEvent& y) {
            return x.fraction != y.fraction ? x.fraction < y.fraction : x.seq < y.seq;
        });
        // The record and the poses are brought up to date before Dispatch runs, so a callback that
        // unregisters a collider removes its pairs from the new record.
        record.swap(nextRecord);
        for (auto& p : colliders) {
            p->prevPose = p->pose;
            p->hasPrev = true;
            p->changed = false;
        }
        for (auto& b : bodies)
            b->teleported = false;
    }

    // A callback may add or remove components, so the list is walked by index and read anew each
    // turn. n fixes the count beforehand: components appended during the event do not receive it,
    // and the second bound covers a list that shrank.
    static void SendTo(GameObject* go, Collider* other) {
        if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return;
        const auto& comps = go->components();
        const size_t n = comps.size();
        for (size_t i = 0; i < n && i < comps.size(); ++i) {
            if (other->IsDestroyed()) return;
            Component* c = comps[i].get();
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            c->OnTriggerEnter(other);
        }
    }

    // The collider's own object, then its body's object when that is another one.
    static void Deliver(Collider* self, Collider* other) {
        GameObject* own = self->gameObject();
        // Looked up before any callback, since one may unregister the collider and clear _proxy.
        // The Ref is asked again after the first SendTo in case the body was destroyed meanwhile.
        Rigidbody* rb = (self->_proxy && self->_proxy->body) ? self->_proxy->body->rb : nullptr;
        Ref<Rigidbody> body(rb);
        SendTo(own, other);
        if (Rigidbody* r = body.get(); r && r->gameObject() != own) SendTo(r->gameObject(), other);
    }

    void Dispatch() {
        // While this is set Step refuses to run, so events cannot be refilled under the loop.
        // Queries remain allowed, as they do not touch it.
        dispatching = true;
        for (size_t i = 0; i < events.size(); ++i) {
            const TriggerEvent e = events[i];
            // An earlier callback may have switched either side off or destroyed it.
            if (!e.a->isActiveAndEnabled() || !e.b->isActiveAndEnabled()) continue;
            Deliver(e.a, e.b);
            if (e.a->IsDestroyed() || e.b->IsDestroyed()) continue;
            Deliver(e.b, e.a);
        }
        events.clear();
        dispatching = false;
    }

    // An id can sit in either half of the key. erase_if keeps the order, which binary_search in
    // Detect relies on.
    void ForgetPairs(uint32_t id) {
        std::erase_if(record, [id](uint64_t k) {
            return static_cast<uint32_t>(k >> 32) == id || static_cast<uint32_t>(k) == id;
        });
    }
};

// PhysicsWorld ---------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
    // Installed before main already; the call keeps the memory's unit in every program with a world.
    physics_detail::InstallBulletMemory();
    gContactAddedCallback = &ContactAdded;
    _impl->dynamics.setGravity(ToBt(_gravity));
    Runtime& rt = Runtime::Current();
    _impl->runtime = &rt;
    _impl->hookId = rt.AddHook(FramePhase::FixedPhysics, 0, [this] { Step(Time::fixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
    // Objects normally leave before the world; anything left is cut loose so nothing dangles.
    Impl& w = *_impl;
    // Bodies go first: Strip clears inCompound on their parts, so DetachShape below has no
    // compound left to take apart.
    for (auto& b : w.bodies) {
        w.Strip(*b);
        b->rb->_proxy = nullptr;
        b->rb->_world = nullptr;
    }
    for (auto& p : w.colliders) {
        w.DetachShape(*p);
        p->collider->_proxy = nullptr;
        p->collider->_world = nullptr;
    }
    w.runtime->RemoveHook(w.hookId);
}

PhysicsWorld& PhysicsWorld::Get() {
    return Runtime::Current().State<PhysicsWorld>();
}

// The first sync brings moves made by code into Bullet before the simulation; the second brings
// the simulated poses to the colliders, so that Detect sees where they ended. Without bodies
// nothing is simulated, but triggers are still checked, because colliders can be moved by code.
void PhysicsWorld::Step(float dt) {
    Impl& w = *_impl;
    if (dt <= 0.0f) return;
    if (w.dispatching) {
        Log::Error("PhysicsWorld: a step was asked for from inside a trigger callback; ignored");
        return;
    }
    w.SyncAll();
    if (w.dirty) w.Resolve();
    if (!w.bodies.empty()) {
        w.dynamics.setGravity(ToBt(_gravity));
        w.PreStep(dt, _gravity);
        // With zero substeps Bullet takes one step of exactly dt instead of cutting the time into
        // fixed steps and carrying a remainder.
        w.dynamics.stepSimulation(dt, 0, dt);
        w.PostStep();
        w.SyncAll();
        if (w.dirty) w.Resolve();
    }
    w.Detect();
    w.Dispatch();
}

// Brings the query world up to date without a step. The changed flags stay set, so the next Detect
// still sees these moves.
void PhysicsWorld::SyncTransforms() {
    Impl& w = *_impl;
    w.SyncAll();
    if (w.dirty) w.Resolve();
    w.UpdateQueryAabbs();
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                           bool queryTriggers) {
    float len = direction.magnitude();
    // Written as a negation so that a NaN distance is refused too.
    if (len <= 1e-12f || !(maxDistance > 0.0f)) return false;
    SyncTransforms();
    const float dist = std::min(maxDistance, 1e6f);
    const Vector3 dir = direction / len;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * dist);
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b, bool t)
            : ClosestRayResultCallback(a, b), triggers(t) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ColliderProxy* p = ProxyOf(proxy);
            return p && (triggers || !p->filteredTrigger);
        }
        bool triggers;
    } cb(from, to, queryTriggers);
    _impl->query.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        ColliderProxy* p = ProxyOf(cb.m_collisionObject);
        hit->collider = p ? p->collider : nullptr;
        hit->rigidbody = (p && p->body) ? p->body->rb : nullptr;
        hit->point = FromBt(cb.m_hitPointWorld);
        hit->normal = FromBt(cb.m_hitNormalWorld).normalized();
        // The fraction refers to the cut length, not to maxDistance: 0.25 of a ray 10 long is 2.5.
        hit->distance = cb.m_closestHitFraction * dist;
    }
    return true;
}

// Tests a temporary sphere that is never added to the world, so nothing has to be removed
// afterwards. Bullet reports contact points, at times several per collider, so each collider is
// looked up among those added by this call before it is appended.
int PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results,
                                bool queryTriggers) {
    SyncTransforms();
    btSphereShape sphere(std::max(radius, kMinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    struct Callback : btCollisionWorld::ContactResultCallback {
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ColliderProxy* p = ProxyOf(proxy);
            return p && (triggers || !p->filteredTrigger);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() > 0.0f) return 0;
            const btCollisionObject* o =
                w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
            if (ColliderProxy* p = ProxyOf(o)) {
                if (std::find(out->begin() + static_cast<std::ptrdiff_t>(start), out->end(), p->collider) ==
                    out->end())
                    out->push_back(p->collider);
            }
            return 0;
        }
        bool triggers = true;
        const btCollisionObject* probe = nullptr;
        std::vector<Collider*>* out = nullptr;
        size_t start = 0;
    } cb;
    cb.triggers = queryTriggers;
    cb.probe = &probe;
    cb.out = &results;
    cb.start = results.size();
    _impl->query.contactTest(&probe, cb);
    return static_cast<int>(results.size() - cb.start);
}

size_t PhysicsWorld::colliderCount() const {
    return _impl->colliders.size();
}
size_t PhysicsWorld::bodyCount() const {
    return _impl->bodies.size();
}
size_t PhysicsWorld::overlapCount() const {
    return _impl->record.size();
}

// Registration ---------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    Impl& w = *_impl;
    std::unique_ptr<ColliderProxy> p = w.TakeSpare(c);
    p->collider = c;
    // A new id for each registration means a collider switched off and on inside a trigger forms a
    // new pair and is reported again.
    p->id = w.nextId++;
    p->slot = w.colliders.size();
    p->query->setUserPointer(p.get());
    c->_proxy = p.get();
    c->_world = this;
    w.SyncCollider(*p);
    w.colliders.push_back(std::move(p));
    w.dirty = true;
}

void PhysicsWorld::Unregister(Collider* c) {
    Impl& w = *_impl;
    ColliderProxy* p = c->_proxy;
    if (!p) return;
    w.DetachShape(*p);
    w.ForgetPairs(p->id);
    const size_t slot = p->slot;
    // The last proxy takes the freed place, which keeps removal cheap; its slot must follow.
    // Removing slot 1 of 4 moves the proxy of slot 3 to 1.
    if (slot + 1 != w.colliders.size()) {
        std::swap(w.colliders[slot], w.colliders.back());
        w.colliders[slot]->slot = slot;
    }
    std::unique_ptr<ColliderProxy> spare = std::move(w.colliders.back());
    w.colliders.pop_back();
    w.KeepSpare(std::move(spare));
    c->_proxy = nullptr;
    c->_world = nullptr;
    w.dirty = true;
}

void PhysicsWorld::Register(Rigidbody* rb) {
    Impl& w = *_impl;
    auto b = std::make_unique<BodyProxy>();
    b->rb = rb;
    b->slot = w.bodies.size();
    b->compound = std::make_unique<btCompoundShape>(false);
    rb->_proxy = b.get();
    rb->_world = this;
    w.bodies.push_back(std::move(b));
    w.dirty = true;
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    Impl& w = *_impl;
    BodyProxy* b = rb->_proxy;
    if (!b) return;
    w.Strip(*b);
    for (auto& p : w.colliders) {
        if (p->body == b) p->body = nullptr;
        if (p->filteredBody == b && p->inQuery) {
            // Re-filtered at the next resolve; the proxy's address may come back for another body.
            w.query.removeCollisionObject(p->query.get());
            p->inQuery = false;
            p->filteredBody = nullptr;
        }
    }
    const size_t slot = b->slot;
    if (slot + 1 != w.bodies.size()) {
        w.bodies[slot] = std::move(w.bodies.back());
        w.bodies[slot]->slot = slot;
    }
    w.bodies.pop_back();
    rb->_proxy = nullptr;
    rb->_world = nullptr;
    // Build copies these fields into a new Bullet body, so clearing them lets a body that is
    // enabled again start at rest.
    rb->_velocity = Vector3::zero();
    rb->_angularVelocity = Vector3::zero();
    rb->ClearPending();
    w.dirty = true;
}

void PhysicsWorld::ColliderChanged(Collider*) {
    _impl->dirty = true;
}

// The body's own flag is what makes Resolve rebuild it, since its list of parts has not changed;
// the world's flag makes Resolve run.
void PhysicsWorld::BodyModeChanged(Rigidbody* rb) {
    if (!rb->_proxy) return;
    rb->_proxy->dirty = true;
    _impl->dirty = true;
}

void PhysicsWorld::ZeroMotion(Rigidbody* rb) {
    BodyProxy* b = rb->_proxy;
    if (!b || !b->body) return;
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->clearForces();
}

}  // namespace engine
