// A warm world steps without touching the heap: counted through operator new and through the
// physics library's own free lists.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* Counted(size_t n) {
    if (g_counting) ++g_allocations;
    return std::malloc(n ? n : 1);
}
}  // namespace

// The replacements below pair malloc with free by design; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t n) {
    if (void* p = Counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) {
    if (void* p = Counted(n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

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
    // The ball flies back and forth through the gates while the crates are pushed about.
    auto lap = [&](bool count) {
        for (int f = 0; f < 60; ++f) {
            float z = -3.0f + 0.25f * static_cast<float>(f);
            ball->transform()->SetPosition({0, 1, f % 2 == 0 ? z : 12.0f - z});
            // A trigger that grows and shrinks, as a star does when it shows.
            s->SetRadius(0.3f + 0.02f * static_cast<float>(f % 10));
            for (Rigidbody* rb : crates)
                rb->AddForce({f < 30 ? 2.0f : -2.0f, 0, 0});
            g_counting = count;
            world.Step(dt);
            g_counting = false;
        }
    };
    lap(false);
    lap(false);
    g_allocations = 0;
    const size_t bulletBefore = physics_detail::BulletHeapAllocations();
    lap(true);
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(physics_detail::BulletHeapAllocations() - bulletBefore, 0u);
}
