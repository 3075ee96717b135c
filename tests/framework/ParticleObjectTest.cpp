/*
 * Follows a pooled particle effect from the moment it is handed out until it is available again.
 * The fixture puts a plain pooler and an auto pooler on one object and advances the runtime by
 * hand, so an effect goes back only through ticks or an explicit Decommission. The tests take an
 * effect from the auto pooler, change its systems or placement and then look at the pool or the
 * transforms; the last one takes the plain pooler's route instead.
 */
#include "framework/ParticleObject.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "framework/AutoPooler.h"
#include "framework/GenericPooler.h"
#include "framework/PoolingExt.h"

using engine::GameObject;
using engine::ParticleSystem;
using Pooling::ParticleObject;
using Pooling::PoolingExt;

namespace {

// An effect with two systems: a one-shot spark that dies within a second and, when `looping`, a
// smoke that goes on until stopped. The smoke starts with its emission switched off.
engine::Template MakeEffect(bool looping, bool useAutoPooler = true) {
    // The flags are captured by value because the factory can run after MakeEffect has returned.
    return engine::Template("Effect", [looping, useAutoPooler] {
        auto* root = GameObject::Create("Effect");
        auto* effect = root->AddComponent<ParticleObject>();
        auto* spark = GameObject::Create("Spark", root->transform())->AddComponent<ParticleSystem>();
        spark->main.looping = false;
        spark->main.duration = 0.5f;
        spark->main.startLifetime = 0.5f;
        auto* smoke = GameObject::Create("Smoke", root->transform())->AddComponent<ParticleSystem>();
        smoke->main.looping = looping;
        smoke->main.duration = 0.5f;
        smoke->main.startLifetime = 0.5f;
        smoke->SetEmissionEnabled(false);
        effect->SetParticleSystems({spark, smoke});
        effect->SetUseAutoPooler(useAutoPooler);
        return root;
    });
}

// The name must be that of a child in the effect, "Spark" or "Smoke", since the result of Find is
// used without a check.
ParticleSystem* System(ParticleObject* e, const char* name) {
    return e->transform()->Find(name)->gameObject()->GetComponent<ParticleSystem>();
}

class ParticleObjectTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Time::SetFixedDeltaTime(0.25f);
        pools = GameObject::Create("Pools");
        pools->AddComponent<Pooling::GenericPooler>();
        autoPooler = pools->AddComponent<Pooling::AutoPooler>();
    }
    // Twenty steps make 20 * 0.25 = 5 seconds, while the spark needs at most 0.5 + 0.5 = 1 second.
    // The rest leaves time for the auto pooler's sweep.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine::Runtime::Current().Tick(0.25f);
    }
    // Pools are found by the template's address, so pass the same template object that the effect
    // was requested with.
    bool InUse(const engine::Template& t, ParticleObject* e) {
        return autoPooler->FindPool(&t)->InUseElements.Contains(e);
    }

    GameObject* pools = nullptr;
    Pooling::AutoPooler* autoPooler = nullptr;
};

}  // namespace

TEST_F(ParticleObjectTest, AFinishedEffectGoesBackAtTheNextSweep) {
    engine::Template t = MakeEffect(false);
    ParticleObject* e = PoolingExt::AutoPool<ParticleObject>(&t, engine::Vector3{0, 1, 0});
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->IsAvailable());  // playing from the moment it is handed out
    Steps(20);
    EXPECT_FALSE(InUse(t, e));
    EXPECT_FALSE(e->gameObject()->activeSelf());
}

TEST_F(ParticleObjectTest, ALoopingEffectStaysInUseUntilItIsStopped) {
    engine::Template t = MakeEffect(true);
    ParticleObject* e = PoolingExt::AutoPool<ParticleObject>(&t);
    Steps(20);
    EXPECT_TRUE(InUse(t, e));
    EXPECT_FALSE(e->IsAvailable());
    // The smoke alone has kept the effect in use, although it emits nothing: a looping system
    // counts as playing until it is stopped.
    System(e, "Smoke")->Stop();
    Steps(20);
    EXPECT_FALSE(InUse(t, e));
}

TEST_F(ParticleObjectTest, EveryCommissionRestoresTheFirstEmissionSwitches) {
    engine::Template t = MakeEffect(true);
    ParticleObject* e = PoolingExt::AutoPool<ParticleObject>(&t);
    e->EnableEmission();
    EXPECT_TRUE(System(e, "Smoke")->emissionEnabled());
    e->DisableEmission();
    EXPECT_FALSE(System(e, "Spark")->emissionEnabled());
    e->Decommission();
    ParticleObject* again = PoolingExt::AutoPool<ParticleObject>(&t);
    // Getting the same element back matters here, because a fresh copy would have the first
    // switches anyway and the checks below would prove nothing.
    ASSERT_EQ(again, e);
    EXPECT_TRUE(System(e, "Spark")->emissionEnabled());
    EXPECT_FALSE(System(e, "Smoke")->emissionEnabled());
}

TEST_F(ParticleObjectTest, WorldSpaceAndPlacementHelpers) {
    engine::Template t = MakeEffect(false);
    ParticleObject* e = PoolingExt::AutoPool<ParticleObject>(&t);
    e->SetWorldSpace();
    EXPECT_EQ(System(e, "Spark")->simulationSpace(), ParticleSystem::SimulationSpace::World);
    EXPECT_EQ(System(e, "Smoke")->simulationSpace(), ParticleSystem::SimulationSpace::World);

    auto* parent = GameObject::Create("parent")->transform();
    parent->SetPosition({5, 0, 0});
    e->SetPosition({1, 0, 0});
    // Without an offset the world position survives the move, so it stays at x = 1 under a parent
    // at x = 5.
    e->ParentTo(parent);
    EXPECT_EQ(e->transform()->position(), (engine::Vector3{1, 0, 0}));
    // With an offset the position is local to the parent: (5, 0, 0) + (0, 2, 0) = (5, 2, 0).
    e->ParentTo(parent, {0, 2, 0});
    EXPECT_EQ(e->transform()->position(), (engine::Vector3{5, 2, 0}));
    parent->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    e->SetRotation(engine::Quaternion::Euler(0, 30, 0));  // local: on top of the parent's turn
    // Both turns are about the y axis, so they add up to 90 + 30 = 120 degrees. The angle between
    // the rotations is compared, which allows for rounding.
    EXPECT_LT(engine::Quaternion::Angle(e->transform()->rotation(), engine::Quaternion::Euler(0, 120, 0)),
              0.01f);
}

TEST_F(ParticleObjectTest, WithoutSystemsItIsAlwaysAvailable) {
    engine::Template t("Bare", [] {
        auto* go = GameObject::Create("Bare");
        go->AddComponent<ParticleObject>();
        return go;
    });
    ParticleObject* e = PoolingExt::AutoPool<ParticleObject>(&t);
    // There is no system to wait for, so the effect is available as soon as it is handed out and a
    // sweep may take it back.
    EXPECT_TRUE(e->IsAvailable());
    Steps(20);
    EXPECT_FALSE(InUse(t, e));
}

TEST_F(ParticleObjectTest, APlainPooledEffectReturnsToThePlainPooler) {
    engine::Template t = MakeEffect(false, false);
    ParticleObject* e = PoolingExt::Pool<ParticleObject>(&t);
    e->Decommission();
    EXPECT_EQ(PoolingExt::GenericPooler()->FindPool(&t)->AvailableElementsCount(), 1);
    engine::Destroy(e->gameObject());
    // The tick lets the destruction complete, which takes the returned effect out of the available
    // ones.
    engine::Runtime::Current().Tick(0.25f);
    EXPECT_EQ(PoolingExt::GenericPooler()->FindPool(&t)->AvailableElementsCount(), 0);
}
