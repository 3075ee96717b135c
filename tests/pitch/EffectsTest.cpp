/*
 * Checks small pitch effects one by one on objects built by hand: flashes, shadows, scaling,
 * colour and material setters, a pooled particle effect and rotators. Time is driven in two ways:
 * Passes() runs only the UpdateManager's passes, while Runtime Run and Tick step whole engine
 * frames for components that need Start, tweens or engine updates. Where a component acts as soon
 * as it awakes, it is configured between BeginBuild and EndBuild, so that its renderers and
 * settings are in place by then.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "framework/AutoPooler.h"
#include "framework/Hub.h"
#include "framework/PoolingExt.h"
#include "framework/UpdateManager.h"
#include "pitch/CameraFlash.h"
#include "pitch/GlobalRotationKeeper.h"
#include "pitch/MaterialColorModifier.h"
#include "pitch/ModelModifiers.h"
#include "pitch/ParticleSystemEffect.h"
#include "pitch/RandomMaterialSetter.h"
#include "pitch/ScalableObject.h"
#include "pitch/ScaleAnimator.h"
#include "pitch/Shadow.h"
#include "pitch/ZRotator.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Runs n update and late update passes of dt seconds each. The delta time is written by hand
// because the runtime itself is not ticked here, and it is set again before each pass.
void Passes(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        engine::Runtime::Current().time.deltaTime = dt;
        UpdateSystem::UpdateManager::RunUpdatePass();
        UpdateSystem::UpdateManager::RunLateUpdatePass();
    }
}

// Adds a cube renderer with one separate Standard material per slot, so tests can tell the slots
// apart.
engine::MeshRenderer* Renderer(GameObject* go, int slots = 1) {
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMesh(engine::MeshBuilder::Primitive(engine::PrimitiveType::Cube));
    std::vector<std::shared_ptr<engine::Material>> m;
    for (int i = 0; i < slots; ++i)
        m.push_back(engine::Material::Create("Standard"));
    r->SetSharedMaterials(m);
    return r;
}

TEST(CameraFlash, GrowsAlongTheDiagonalAtTheSpeedOfItsXSoACycleTakesLongerThanItsDurations) {
    auto* flash = GameObject::Create("Flash")->AddComponent<Effects::CameraFlash>();
    flash->Init();
    EXPECT_EQ(flash->transform()->localScale(), Vector3::zero());
    flash->Launch();
    // Speed 10 / 0.2 = 50 a second along (10, 10, 0), which is 14.1 long: 0.283 s each way.
    int frames = 0;
    // Steps of 1 ms keep the rounding at each end of the scaling far below the 0.01 s tolerance.
    // The limit of 1000 frames, one second, stops the loop if the flash never ends.
    while (flash->Playing() && frames < 1000) {
        Passes(1, 0.001f);
        ++frames;
    }
    EXPECT_NEAR(frames * 0.001f, 0.567f, 0.01f);
    EXPECT_EQ(flash->transform()->localScale(), Vector3::zero());
    // Idle: it asks to leave on its next pass, which takes effect at the one after.
    Passes(2, 0.001f);
    EXPECT_EQ(UpdateSystem::UpdateManager::UpdateCount(), 0u);
}

TEST(CameraFlash, ALaunchWhileShrinkingGrowsAgainFromWhereItIs) {
    auto* flash = GameObject::Create("Flash")->AddComponent<Effects::CameraFlash>();
    flash->Init();
    flash->Launch();
    // Growing takes 0.283 s, which leaves about 0.117 s of shrinking. Each axis moves at 50 /
    // 1.414 = 35.4 a second, so x has dropped from 10 to roughly 5.9.
    Passes(400, 0.001f);  // up and a good way down
    ASSERT_FALSE(flash->ScalingTowardsTarget());
    const float x = flash->transform()->localScale().x;
    // The two bounds make sure the flash is caught in mid-shrink; close to 0 or 10, growing on
    // could not be told from starting over.
    ASSERT_GT(x, 0.5f);
    ASSERT_LT(x, 9.5f);
    flash->Launch();
    Passes(1, 0.001f);
    EXPECT_TRUE(flash->ScalingTowardsTarget());
    // One pass adds only about 0.035, so a restart from zero would leave x far below its old
    // value.
    EXPECT_GT(flash->transform()->localScale().x, x);
}

TEST(Shadow, ShrinksWithTheHeightOfWhatCastsIt) {
    GameObject* ball = GameObject::Create("Ball");
    GameObject* shadowObject = GameObject::Create("Shadow");
    // A size other than 1 shows that the height factor multiplies the shadow's own scale. The tilt
    // set next must be gone after one pass, since the shadow is held flat.
    shadowObject->transform()->SetLocalScale({2, 2, 2});
    shadowObject->transform()->SetRotation(engine::Quaternion::Euler(30, 40, 0));
    auto* shadow = shadowObject->AddComponent<Effects::Shadow>();
    shadow->SetObject(ball->transform());
    shadow->SetFixedPosY(0.02f);
    shadow->SetOffset({0.1f, 0, 0});
    struct Row {
        float height, scale;
    };
    // Full size up to a height of 0.5, then a straight fall to nothing at 10, and clamped beyond
    // both ends. Halfway, at 5.25, the factor is (10 - 5.25) / 9.5 = 0.5, which gives 2 * 0.5 = 1.
    for (Row r : {Row{0.0f, 2.0f}, Row{0.5f, 2.0f}, Row{5.25f, 1.0f}, Row{10.0f, 0.0f}, Row{30.0f, 0.0f}}) {
        ball->transform()->SetPosition({3, r.height, 7});
        Passes(1, 0.016f);
        EXPECT_NEAR(shadowObject->transform()->localScale().x, r.scale, 1e-4f) << r.height;
        // x and z follow the ball plus the offset, 3 + 0.1 = 3.1, while y stays at the fixed
        // height however high the ball goes.
        EXPECT_EQ(shadowObject->transform()->position(), (Vector3{3.1f, 0.02f, 7}));
        EXPECT_EQ(shadowObject->transform()->rotation(), engine::Quaternion::identity());
    }
}

TEST(ScalableObject, ScalesWithTheDistanceAheadOfTheCamera) {
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 20, 10});
    GameObject* go = GameObject::Create("Banner");
    go->transform()->SetLocalScale({2, 2, 2});
    auto* scalable = go->AddComponent<Scale::ScalableObject>();
    scalable->SetCamera(cam->transform());
    struct Row {
        float ahead, k;
    };
    // This has to run before the first LateUpdate, because later calls overwrite the local scale
    // that the factor is applied to.
    engine::Runtime::Current().Tick(0.016f);  // Start records the template size
    // The factor is 1 at 38 ahead and loses 0.01 per unit: 88 ahead gives 1 - 50 / 100 = 0.5. It
    // stops at 2, so 200 behind gives no more than 62 behind. Only the distance along z counts;
    // the camera's height of 20 does not enter.
    for (Row r : {Row{38, 1}, Row{138, 0}, Row{-62, 2}, Row{-200, 2}, Row{88, 0.5f}}) {
        go->transform()->SetPosition({0, 0, 10 + r.ahead});
        scalable->LateUpdate();
        EXPECT_NEAR(go->transform()->localScale().y, 2.0f * r.k, 1e-4f) << r.ahead;
    }
}

TEST(MaterialColorModifier, OneCachedSetPerColourAppliedAtItsSlot) {
    GameObject* go = GameObject::Create("Model");
    auto* a = Renderer(go, 2);
    auto* b = Renderer(GameObject::Create("Other"), 2);
    // Holds back the modifier's Awake until EndBuild. Without it the colour would be applied
    // before the slot index and the renderers are set.
    engine::Runtime::Current().BeginBuild();
    GameObject* holder = GameObject::Create("Modifier");
    auto* m = holder->AddComponent<MaterialUtils::SimpleMatColorModifier>();
    m->SetMaterialIndex(1);
    m->AddRenderer(a);
    m->AddRenderer(b);
    engine::Runtime::Current().EndBuild();
    // Red by default, applied when created, at slot 1 only.
    ASSERT_NE(a->slotBlock(1), nullptr);
    EXPECT_EQ(a->slotBlock(1)->GetColor(engine::ShaderIds::Color), engine::Color::red());
    // The untouched slot must have no block at all, not merely one with an unchanged colour.
    EXPECT_EQ(a->slotBlock(0), nullptr);
    EXPECT_EQ(b->GetEffectiveColor(1, engine::ShaderIds::Color), engine::Color::red());
    m->SetColor();
    m->SetFixedColor(engine::Color::blue());
    m->SetColor();
    // Going back to red must find the set made at the start, so four applications in two colours
    // leave two cached sets.
    m->SetFixedColor(engine::Color::red());
    m->SetColor();
    EXPECT_EQ(m->CachedBlockCount(), 2u);
}

TEST(MaterialColorModifier, KitModifiersWaitForTheSettingsAndColourOnEveryLevelStart) {
    auto* r = Renderer(GameObject::Create("Shirt"));
    engine::Runtime::Current().BeginBuild();
    auto* shirt =
        GameObject::Create("Kit")->AddComponent<MaterialUtils::ModelModifiers::ShirtColorModifier>();
    shirt->AddRenderer(r);
    engine::Runtime::Current().EndBuild();
    // No settings published: the renderer keeps its own colour.
    Data::Hub::LevelStarted().Fire();
    // A level start that comes before any settings must not write a block, as even a default
    // colour in it would hide the material's own.
    EXPECT_EQ(r->slotBlock(0), nullptr);
}

TEST(RandomMaterialSetter, AnEmptyListLeavesTheRendererAlone) {
    auto* r = Renderer(GameObject::Create("Skin"));
    const auto before = r->sharedMaterial();
    auto* setter = r->gameObject()->AddComponent<MaterialUtils::RandomMaterialSetter>();
    // With no materials to choose from, the call has to return before it picks an index.
    setter->SetRandom();
    EXPECT_EQ(r->sharedMaterial(), before);
}

// Both setters get the same single source, so the random choice is certain and any difference
// between the renderers comes from the copying.
TEST(RandomMaterialSetter, CopiesAreMadeOncePerSourceAndLinkedRenderersFollow) {
    auto source = engine::Material::Create("Standard", "Skin");
    auto makeSetter = [&](engine::MeshRenderer* r, engine::MeshRenderer* linked) {
        engine::Runtime::Current().BeginBuild();
        auto* s = GameObject::Create("Setter")->AddComponent<MaterialUtils::RandomMaterialSetter>();
        s->SetRenderer(r);
        if (linked) s->AddLinkedRenderer(linked);
        // With sharing off, the setter puts on a copy instead of the source itself, so changing a
        // model's material leaves the source as it was.
        s->SetUseSharedMaterials(false);
        s->SetMaterials({source});
        engine::Runtime::Current().EndBuild();  // sets in Awake
        return s;
    };
    auto* head = Renderer(GameObject::Create("Head"));
    auto* arm = Renderer(GameObject::Create("Arm"));
    auto* other = Renderer(GameObject::Create("Other"));
    makeSetter(head, arm);
    makeSetter(other, nullptr);
    EXPECT_NE(head->sharedMaterial(), source);
    // The two setters are separate objects, so the copy is kept in a place they share, keyed by
    // the source.
    EXPECT_EQ(head->sharedMaterial(), other->sharedMaterial());
    EXPECT_EQ(arm->sharedMaterial(), head->sharedMaterial());
    EXPECT_EQ(head->sharedMaterial()->name(), "Skin (Instance)");
}

TEST(ParticleSystemEffect, ADoubleDecommissionReturnsItOnce) {
    // The pooler has to be in the scene before AutoPool is called, and the template has to be
    // registered so that the pool can build its element.
    engine::GameObject::Create("AutoPools")->AddComponent<Pooling::AutoPooler>();
    const engine::Template* fx = engine::TemplateLibrary::Register("Test/Effect", [] {
        GameObject* go = GameObject::Create("Effect");
        auto* e = go->AddComponent<Effects::ParticleSystemEffect>();
        e->SetParticleSystems({go->AddComponent<engine::ParticleSystem>()});
        return go;
    });
    auto* e = Pooling::PoolingExt::AutoPool<Effects::ParticleSystemEffect>(fx);
    ASSERT_NE(e, nullptr);
    e->Play();
    EXPECT_FALSE(e->IsAvailable());
    e->Decommission();
    // If the second call put the effect back again, the pool would count 2 available and could
    // hand the same object to two users at once.
    e->Decommission();
    Pooling::GenericPool* pool = Pooling::PoolingExt::AutoPooler()->FindPool(fx);
    EXPECT_EQ(pool->AvailableElementsCount(), 1);
    // The one element is reused, not built anew, and it comes out of the pool active.
    EXPECT_EQ(Pooling::PoolingExt::AutoPool<Effects::ParticleSystemEffect>(fx), e);
    EXPECT_TRUE(e->gameObject()->activeSelf());
}

TEST(ScaleAnimator, ScalesAllAxesTogetherAndOblateOnlyStopsIt) {
    GameObject* go = GameObject::Create("Model");
    go->transform()->SetLocalScale({1, 1, 1});
    auto* anim = go->AddComponent<ScaleAnimator::ScaleAnimator>();
    anim->Init();
    engine::SequenceHandle seq = anim->Scale({2, 3, 4}, 0.5f);
    // One second, twice the length of the scaling, so the target is reached exactly.
    engine::Runtime::Current().Run(60, 1.0f / 60.0f);
    EXPECT_EQ(go->transform()->localScale(), (Vector3{2, 3, 4}));
    anim->Scale({1, 1, 1}, 1.0f);
    // Ten frames are a sixth of the one-second scaling, so it is still running when Oblate stops
    // it.
    engine::Runtime::Current().Run(10, 1.0f / 60.0f);
    const Vector3 mid = go->transform()->localScale();
    anim->Oblate();
    engine::Runtime::Current().Run(30, 1.0f / 60.0f);
    // Half a second later the scale has neither gone on to the target nor returned to the initial
    // one.
    EXPECT_EQ(go->transform()->localScale(), mid);
    // Still the scale the object had at Init; later scalings do not change it.
    EXPECT_EQ(anim->InitialScale(), Vector3::one());
    (void)seq;
}

TEST(Rotators, ZRotatorTurnsAboutItsForwardAndTheKeeperHoldsTheWorldRotation) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* spinner = GameObject::Create("Spinner");
    auto* z = spinner->AddComponent<Utility::ZRotator>();
    z->RotationSpeed = 90.0f;
    // The direction sets the sign: 90 degrees a second for one second, times -1, gives -90 about
    // z.
    z->Direction = -1;
    GameObject* label = GameObject::Create("Label", parent->transform());
    auto* keeper = label->AddComponent<Utility::GlobalRotationKeeper>();
    keeper->SetEuler({10, 20, 0});
    engine::Runtime::Current().Run(60, 1.0f / 60.0f);
    EXPECT_EQ(spinner->transform()->rotation(), engine::Quaternion::Euler(0, 0, -90.0f));
    // The label is a child, so turning the parent carries it along until the keeper's next update.
    // One tick must be enough to restore the world rotation.
    parent->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 45));
    engine::Runtime::Current().Tick(1.0f / 60.0f);
    EXPECT_EQ(label->transform()->rotation(), engine::Quaternion::Euler(10, 20, 0));
}

}  // namespace
