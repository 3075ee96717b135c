/*
 * Checks how collider shapes follow the scale, rotation and position of their objects, first
 * through bounds() and then through overlap and ray queries. The tests run no step, so each read
 * has to reflect the transforms as they stand at that moment.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

// Shapes follow their transform with the world scale applied; bounds() shows what the world uses.
TEST(ColliderTest, ShapesTakeTheWorldPlacementAndScale) {
    struct Case {
        const char* name;
        Vector3 parentScale;  // on the parent, except for the turned box: its own
        Quaternion rotation;
        std::function<Collider*(GameObject*)> make;
        Vector3 center, extents;
    };
    const Case cases[] = {
        {"sphere takes the largest scale",
         {1, 3, 2},
         Quaternion::identity(),
         [](GameObject* go) {
             // Radius 0.5 times the largest scale, 3, gives 1.5. The centre offset takes the x
             // scale of 1 and lands at 11.
             auto* s = go->AddComponent<SphereCollider>();
             s->SetRadius(0.5f);
             s->SetCenter({1, 0, 0});
             return s;
         },
         {11, 0, 0},
         {1.5f, 1.5f, 1.5f}},
        {"box turned a quarter about y",
         {2, 1, 1},
         Quaternion::Euler(0, 90, 0),
         [](GameObject* go) {
             // The scaled size is 2, 2, 3; the quarter turn swaps x and z, so the half sizes are
             // 1.5, 1, 1.
             auto* b = go->AddComponent<BoxCollider>();
             b->SetSize({1, 2, 3});
             return b;
         },
         {10, 0, 0},
         {1.5f, 1.0f, 1.0f}},
        {"capsule along z",
         {1, 1, 2},
         Quaternion::identity(),
         [](GameObject* go) {
             // Direction 2 is z. Half the height of 2, times the z scale of 2, gives 2; the radius
             // takes no part of that scale.
             auto* c = go->AddComponent<CapsuleCollider>();
             c->SetDirection(2);
             c->SetRadius(0.25f);
             c->SetHeight(2.0f);
             return c;
         },
         {10, 0, 0},
         {0.25f, 0.25f, 2.0f}},
        {"capsule shorter than its width is a sphere",
         {1, 1, 1},
         Quaternion::identity(),
         [](GameObject* go) {
             // A height of 0.2 is less than twice the radius, so the radius decides every extent.
             auto* c = go->AddComponent<CapsuleCollider>();
             c->SetRadius(0.5f);
             c->SetHeight(0.2f);
             return c;
         },
         {10, 0, 0},
         {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        auto* parent = GameObject::Create("parent");
        const bool turned = c.rotation != Quaternion::identity();
        if (!turned) parent->transform()->SetLocalScale(c.parentScale);
        auto* go = GameObject::Create("shape", parent->transform());
        // A scale on the parent would act along the parent's axes, not along the turned box's own.
        if (turned) go->transform()->SetLocalScale(c.parentScale);
        go->transform()->SetPosition({10, 0, 0});
        go->transform()->SetRotation(c.rotation);
        const ColliderBounds b = c.make(go)->bounds();
        EXPECT_LT(Vector3::Distance(b.center, c.center), 1e-4f) << c.name;
        EXPECT_LT(Vector3::Distance(b.extents, c.extents), 1e-4f) << c.name;
        Destroy(parent);
    }
}

TEST(ColliderTest, ScaledShapeIsWhatOverlapsAndRaysSee) {
    auto* go = GameObject::Create("big");
    go->transform()->SetLocalScale({4, 4, 4});
    go->AddComponent<SphereCollider>();  // radius 0.5, so 2 in the world
    std::vector<Collider*> found;
    // The query reaches down to z = 1.9, inside the radius of 2; at scale 1 the sphere ends at 0.5
    // and is missed.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 2.2f}, 0.3f, found), 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, 20.0f, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    go->transform()->SetLocalScale({1, 1, 1});
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 2.2f}, 0.3f, found), 0);
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, 20.0f, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}
