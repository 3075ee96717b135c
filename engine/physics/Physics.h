#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Queries and settings of the current runtime's physics world.
class Physics {
public:
    static Vector3 gravity();
    static void SetGravity(Vector3 g);

    // Closest collider along the ray within maxDistance.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                        bool queryTriggers = true);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        bool queryTriggers = true);
    // Colliders touching the sphere, appended to `results`; returns how many were added.
    static int OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results,
                             bool queryTriggers = true);
    // Runs one step by hand (tools, tests); the runtime steps on its own every fixed step.
    static void Simulate(float dt);
    static void SyncTransforms();
};

}  // namespace engine
