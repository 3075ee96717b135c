/*
 * Forwards each static call to the physics world that PhysicsWorld::Get returns at that moment, so
 * nothing is kept here between calls. The two Raycast forms share one implementation and differ in
 * whether a hit record is filled.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vector3 Physics::gravity() {
    return PhysicsWorld::Get().gravity();
}

void Physics::SetGravity(Vector3 g) {
    PhysicsWorld::Get().SetGravity(g);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                      bool queryTriggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, &hit, queryTriggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, bool queryTriggers) {
    // A null hit asks only whether something was struck.
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, nullptr, queryTriggers);
}

int Physics::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results,
                           bool queryTriggers) {
    return PhysicsWorld::Get().OverlapSphere(center, radius, results, queryTriggers);
}

void Physics::Simulate(float dt) {
    PhysicsWorld::Get().Step(dt);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().SyncTransforms();
}

}  // namespace engine
