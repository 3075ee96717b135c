// A warm world steps without touching the heap.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/alloc/AllocationCounter.h"

using namespace engine;

TEST(PhysicsAllocation, WarmStepAllocatesNothing) {
    constexpr float dt = 1.0f / 60.0f;
    Time::SetFixedDeltaTime(dt);
    auto* ground = GameObject::Create("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    for (int i = 0; i < 3; ++i) {
        auto* gate = GameObject::Create("gate");
        gate->transform()->SetPosition({0, 1, 4.0f * static_cast<float>(i)});
        auto* b = gate->AddComponent<BoxCollider>();
        b->SetSize({4, 2, 0.1f});
        b->SetIsTrigger(true);
    }
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < 4; ++i) {
        auto* crate = GameObject::Create("crate");
        crate->transform()->SetPosition({3, 0.5f + static_cast<float>(i), 0});
        crate->AddComponent<BoxCollider>();
        crates.push_back(crate->AddComponent<Rigidbody>());
    }
    auto* ball = GameObject::Create("ball");
    ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* s = ball->AddComponent<SphereCollider>();
    s->SetRadius(0.3f);
    s->SetIsTrigger(true);

    PhysicsWorld& world = PhysicsWorld::Get();
    size_t made = 0;
    // The ball flies back and forth through the gates while the crates are pushed about.
    auto lap = [&](bool count) {
        for (int f = 0; f < 60; ++f) {
            float z = -3.0f + 0.25f * static_cast<float>(f);
            ball->transform()->SetPosition({0, 1, f % 2 == 0 ? z : 12.0f - z});
            // A trigger that grows and shrinks, as a star does when it shows.
            s->SetRadius(0.3f + 0.02f * static_cast<float>(f % 10));
            for (Rigidbody* rb : crates)
                rb->AddForce({f < 30 ? 2.0f : -2.0f, 0, 0});
            const AllocationCounter::Scope step;
            world.Step(dt);
            if (count) made += step.Made();
        }
    };
    lap(false);
    lap(false);
    lap(true);
    EXPECT_EQ(made, 0u);  // operator new and the physics library's heap blocks
}
