// One physics step of a busy level: a fast ball swept through a field of triggers, and a finish
// set of bodies falling on the ground.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Sets up a static ground, a grid of kinematic trigger capsules and a stack of dynamic boxes, then
// times single steps of the physics world while a kinematic trigger ball is moved by hand along z.
// The runtime is made before the level is filled. The two benchmark arguments are the numbers of
// triggers and of bodies.
void Level(int triggers, int bodies) {
    auto* ground = GameObject::Create("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    for (int i = 0; i < triggers; ++i) {
        auto* player = GameObject::Create("player");
        player->transform()->SetPosition(
            {static_cast<float>(i % 8) * 4.0f - 14.0f, 1, static_cast<float>(i / 8) * 5.0f});
        player->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* c = player->AddComponent<CapsuleCollider>();
        c->SetIsTrigger(true);
        c->SetRadius(0.6f);
    }
    for (int i = 0; i < bodies; ++i) {
        auto* model = GameObject::Create("model");
        // Five boxes to a layer, 1.5 apart in x, with layers 2.1 apart for boxes 2 high, so they
        // start with a gap of 0.1 and have a little way to fall. At x = 40 and beyond they stand
        // clear of the trigger grid, which ends near x = 14.
        model->transform()->SetPosition(
            {static_cast<float>(i % 5) * 1.5f + 40.0f, 1.0f + static_cast<float>(i / 5) * 2.1f, 0});
        model->AddComponent<BoxCollider>()->SetSize({0.8f, 2, 0.8f});
        model->AddComponent<Rigidbody>();
    }
}

void BM_Step(benchmark::State& state) {
    Runtime rt;
    Level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto* ball = GameObject::Create("ball");
    ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* s = ball->AddComponent<SphereCollider>();
    s->SetIsTrigger(true);
    s->SetRadius(0.7f);
    PhysicsWorld& world = PhysicsWorld::Get();
    float z = -5.0f;
    for (auto _ : state) {
        // 1.33 per step at 60 steps a second is about 80 units a second. From -5 the 49th step
        // would reach 60.17, so the ball goes back to -5 and the sweep repeats.
        z += 1.33f;
        if (z > 60.0f) z = -5.0f;
        ball->transform()->SetPosition({0, 1, z});
        world.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_Step)->Args({32, 0})->Args({32, 20})->Args({128, 20});

}  // namespace
