/*
 * Runs frames against a null backend and inspects the draw list the render queue built from the
 * scene. The fixture provides a main camera and the backend; a test adds renderers or other
 * sources, calls Frame and follows indices from pass to batch, from batch to a range of the order
 * array, and from there to items. Transparent draws take one more step, through a table of entries
 * that name their batch. Interface lists are different: they must be submitted again for each
 * frame, which tests do from a hook that runs ahead of the queue's own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UIDrawList.h"
#include "tests/support/alloc/AllocationCounter.h"

using namespace engine;

namespace {
// Gives each test a portrait screen, a tagged main camera and a backend that only counts. The
// camera pointer is not owned here; the backend is a member, so its lifetime is that of the
// fixture.
class DrawListTest : public testing::Test {
protected:
    void SetUp() override {
        Application::SetScreenSize(1080, 1920);
        auto* go = GameObject::Create("cam");
        // The camera sits above and behind the origin and looks forward and down, so objects at y
        // = 0 with positive z are in view and one at z = -50 is behind it.
        go->transform()->SetPosition({0, 10, -10});
        go->transform()->LookAt({0, 0, 10});
        cam = go->AddComponent<Camera>();
        cam->SetTaggedMain(true);
        RenderQueue::Get().SetBackend(&backend);
    }
    // The queue was given the address of a fixture member, so it has to let go before the fixture
    // is destroyed.
    void TearDown() override { RenderQueue::Get().SetBackend(nullptr); }
    // Without a mesh the renderer gets the primitive cube. The batching tests rely on repeated
    // requests for that cube being able to share a draw.
    MeshRenderer* Add(Vector3 pos, std::shared_ptr<Material> m, std::shared_ptr<Mesh> mesh = nullptr) {
        auto* go = GameObject::Create("r");
        go->transform()->SetPosition(pos);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(mesh ? mesh : MeshBuilder::Primitive(PrimitiveType::Cube));
        r->SetSharedMaterial(std::move(m));
        return r;
    }
    // Ticks the whole runtime once, so hooks and components run as well as rendering. Read what
    // you need from the result before the next call, which makes another frame the last one.
    const FrameDrawList& Frame() {
        Runtime::Current().Tick(1.0f / 60.0f);
        return RenderQueue::Get().lastFrame();
    }
    NullRenderBackend backend;
    Camera* cam = nullptr;
};
}  // namespace

TEST_F(DrawListTest, SameMeshAndMaterialIsOneInstancedDraw) {
    auto fan = Material::Create("Standard", "Fan");
    MaterialPropertyBlock colours[3];
    colours[0].SetColor(ShaderIds::Color, Color::red());
    colours[1].SetColor(ShaderIds::Color, Color::green());
    colours[2].SetColor(ShaderIds::Color, Color::blue());
    // Ten columns by six rows, with the three colours taking turns, so each colour is on 20 of the
    // 60 cubes.
    for (int i = 0; i < 60; ++i)
        Add({static_cast<float>(i % 10) - 5.0f, 0, 10.0f + static_cast<float>(i / 10)}, fan)
            ->SetPropertyBlock(colours[i % 3]);
    const FrameDrawList& f = Frame();
    ASSERT_EQ(f.passes.size(), 1u);
    EXPECT_EQ(f.passes[0].opaqueCount, 1u) << "the colour travels per instance";
    EXPECT_EQ(f.batches[f.passes[0].opaqueFirst].count, 60u);
    int reds = 0;
    // Starting at order 0 works because this frame holds a single batch with all sixty items.
    for (uint32_t k = 0; k < 60; ++k)
        reds += f.items[f.order[k]].tint == Color::red();
    EXPECT_EQ(reds, 20);
    EXPECT_EQ(backend.last().drawCalls, 1);
    EXPECT_EQ(backend.last().instances, 60);
}

TEST_F(DrawListTest, BatchesSplitOnWhatTheyCannotShare) {
    auto a = Material::Create("Standard", "A"), b = Material::Create("Standard", "B");
    auto tex = std::make_shared<Texture2D>(2, 2);
    MaterialPropertyBlock textured;
    textured.SetTexture(ShaderIds::MainTex, tex);
    Add({0, 0, 10}, a);
    Add({1, 0, 10}, a);
    Add({2, 0, 10}, b);                                                 // other material
    Add({3, 0, 10}, a, MeshBuilder::Primitive(PrimitiveType::Sphere));  // other mesh
    Add({4, 0, 10}, a)->SetPropertyBlock(textured);                     // other texture
    // A negative scale on one axis reverses the triangle winding, so this cube cannot be drawn
    // along with the unmirrored ones.
    Add({5, 0, 10}, a)->transform()->SetLocalScale({-1, 1, 1});         // mirrored
    a->enableInstancing = true;
    const FrameDrawList& f = Frame();
    // The first two cubes share a batch and the other four take one each: 1 + 4 = 5 draws for 6
    // items.
    EXPECT_EQ(f.passes[0].opaqueCount, 5u);
    EXPECT_EQ(f.stats.opaqueItems, 6);
}

TEST_F(DrawListTest, CullingAndTransparentOrder) {
    auto opaque = Material::Create("Standard");
    auto glass = Material::Create("UnlitTransparent");
    Add({0, 0, -50}, opaque);  // behind the camera
    MeshRenderer* near = Add({0, 0, 5}, glass);
    MeshRenderer* far = Add({0, 0, 30}, glass);
    MeshRenderer* front = Add({0, 0, 40}, glass);
    front->SetSortingOrder(1);  // a higher sorting order draws last however far it is
    const FrameDrawList& f = Frame();
    EXPECT_EQ(f.passes[0].opaqueCount, 0u);
    ASSERT_EQ(f.passes[0].transparentCount, 3u);
    // Maps a position in the transparent draw order to a renderer's serial: entry, then batch,
    // then the batch's first slot in order, then the item.
    auto rendererAt = [&](uint32_t i) {
        const TransparentEntry& e = f.transparent[f.passes[0].transparentFirst + i];
        return f.items[f.order[f.batches[e.index].first]].serial;
    };
    // Transparent draws go far to near so that blending works, hence z = 30 before z = 5. Distance
    // alone would put the one at z = 40 first; its sorting order moves it to the end.
    EXPECT_EQ(rendererAt(0), far->serial());
    EXPECT_EQ(rendererAt(1), near->serial());
    EXPECT_EQ(rendererAt(2), front->serial());
}

TEST_F(DrawListTest, ShadowsFadeWithHeight) {
    auto m = Material::Create("Standard");
    Add({0, 0.5f, 10}, m)->SetCastShadows(true);
    Add({3, 5.5f, 10}, m)->SetCastShadows(true);
    Add({-3, 30, 10}, m)->SetCastShadows(true);  // too high: no shadow
    Add({6, 0.5f, 10}, m);                       // does not cast
    const FrameDrawList& f = Frame();
    ASSERT_EQ(f.shadows.size(), 2u);
    // Entry 0 is the cube at x = 0 and height 0.5, so its shadow must be stronger than that of the
    // cube at height 5.5.
    EXPECT_GT(f.shadows[0].alpha, f.shadows[1].alpha);
    EXPECT_NEAR(f.shadows[0].center.x, 0.0f, 1e-4f);
}

TEST_F(DrawListTest, UIListsAreDrawnBySortingOrderAndDroppedAfterTheFrame) {
    UIDrawList low, high, world;
    UIQuad q;
    low.Add(q);
    high.Add(q);
    high.Add(q);
    world.Add(q);
    auto& queue = RenderQueue::Get();
    Matrix4x4 at = Matrix4x4::Translate({0, 0, 10});
    // One step before the render hook, so the lists are waiting when the frame is built. The
    // higher order is submitted first to show that sorting, not submission order, decides.
    Runtime::Current().AddHook(FramePhase::Render, RenderQueue::kRenderHookOrder - 1, [&] {
        queue.SubmitUI(high, nullptr, 5);
        queue.SubmitUI(low, nullptr, 0);
        // Passing a matrix puts the list in the world group instead of the screen group.
        queue.SubmitUI(world, &at);
    });
    const FrameDrawList& f = Frame();
    ASSERT_EQ(f.screenUI.size(), 2u);
    // The frame refers to the submitted list by address, so a list has to stay alive until the
    // frame has been drawn and checked.
    EXPECT_EQ(f.screenUI[0].list, &low);
    EXPECT_EQ(f.screenUI[1].list, &high);
    ASSERT_EQ(f.worldUI.size(), 1u);
    // One quad from low, two from high and one from world.
    EXPECT_EQ(backend.last().uiQuads, 4);
    EXPECT_EQ(queue.pendingUICount(), 0u);
}

TEST_F(DrawListTest, ParticlesAndTrailsBecomeCameraFacingGeometry) {
    auto* go = GameObject::Create("fx");
    go->transform()->SetPosition({0, 0, 10});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.startSpeed = 0.0f;
    ps->Play();
    ps->Emit(7);
    auto* t = go->AddComponent<TrailRenderer>();
    t->minVertexDistance = 0.01f;
    const FrameDrawList& f = Frame();
    EXPECT_EQ(f.stats.particles, 7);
    // A trail grows by movement: each step of 2 units is far beyond the minimum vertex distance of
    // 0.01, so two moves give it enough points to draw.
    go->transform()->SetPosition({2, 0, 10});
    Frame();
    go->transform()->SetPosition({4, 0, 10});
    const FrameDrawList& g = Frame();
    // One piece of geometry for the particles and one for the trail.
    EXPECT_EQ(g.geometry.size(), 2u);
    EXPECT_GE(t->positionCount(), 2);
}

TEST_F(DrawListTest, BuildingAWarmFrameAllocatesNothing) {
    auto m = Material::Create("Standard");
    auto glass = Material::Create("UnlitTransparent");
    MaterialPropertyBlock b;
    b.SetColor(ShaderIds::Color, Color::red());
    for (int i = 0; i < 300; ++i) {
        MeshRenderer* r =
            Add({static_cast<float>(i % 20) - 10.0f, 0, static_cast<float>(i / 20)}, i % 7 ? m : glass);
        r->SetPropertyBlock(b);
        r->SetCastShadows(i % 5 == 0);
    }
    auto* fx = GameObject::Create("fx");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->main.looping = true;
    ps->main.maxParticles = 200;
    ps->emission.rateOverTime = 100;
    ps->Play();
    UIDrawList ui;
    ui.Add(UIQuad{});
    Runtime::Current().AddHook(FramePhase::Render, 0, [&] { RenderQueue::Get().SubmitUI(ui, nullptr); });
    // 150 frames are 2.5 s. At 100 particles per second the cap of 200 can be reached after 2 s,
    // so buffers have had time to grow to full size.
    Runtime::Current().Run(150, 1.0f / 60.0f);  // warm: particle count has peaked

    // Rendering is called directly instead of through a tick, so only the queue's own work is
    // counted. The hook does not run this way, so the list is submitted by hand.
    const AllocationCounter::Scope frame;
    RenderQueue::Get().SubmitUI(ui, nullptr);
    RenderQueue::Get().RenderFrame();
    EXPECT_EQ(frame.Made(), 0u);
    // Shows that the measured frame really drew something; an empty one would pass the allocation
    // check for nothing.
    EXPECT_GT(RenderQueue::Get().lastFrame().stats.opaqueItems, 0);
}

TEST_F(DrawListTest, AnOpaqueFullScreenInterfaceHidesTheScreenCamerasButNotTheTextureOnes) {
    Add({0, 0, 10}, std::make_shared<Material>());
    auto* rtGo = GameObject::Create("rtcam");
    auto* rtCam = rtGo->AddComponent<Camera>();
    rtCam->SetTargetTexture(std::make_shared<RenderTexture>(64, 64, true, "rt"));
    auto quad = [](Rect r, float alpha) {
        UIQuad q;
        q.corners[0] = {r.xMin(), r.yMin()};
        q.corners[1] = {r.xMin(), r.yMax()};
        q.corners[2] = {r.xMax(), r.yMax()};
        q.corners[3] = {r.xMax(), r.yMin()};
        q.color = Color(0.2f, 0.6f, 0.3f, alpha);
        return q;
    };
    const Rect screen{0, 0, 1080, 1920};
    struct Case {
        const char* what;
        UIQuad q;
        bool hides;
    };
    UIQuad clipped = quad(screen, 1.0f);
    // The corners still cover the screen, but only 900 of its 1920 rows survive the clip.
    clipped.clip = Rect{0, 0, 1080, 900};
    UIQuad textured = quad(screen, 1.0f);
    auto tex = std::make_shared<Texture2D>(2, 2);
    // The quad holds a plain pointer, so tex has to outlive the cases.
    textured.texture = tex.get();
    // The larger quad spans -10 to 1090 by -10 to 1930, past every edge, while the one 1900 high
    // leaves 20 rows open. An alpha of 0.9 is already enough to keep the scene camera drawing.
    const Case cases[] = {
        {"opaque over the whole screen", quad(screen, 1.0f), true},
        {"larger than the screen", quad(Rect{-10, -10, 1100, 1940}, 1.0f), true},
        {"see-through", quad(screen, 0.9f), false},
        {"not all of the screen", quad(Rect{0, 0, 1080, 1900}, 1.0f), false},
        {"clipped to part of it", clipped, false},
        {"a texture that may have holes", textured, false},
    };
    for (const Case& c : cases) {
        UIDrawList list;
        list.Add(c.q);
        // The list lives for one pass of the loop, so its hook is removed again before the next
        // case adds another.
        const int hook = Runtime::Current().AddHook(FramePhase::Render, RenderQueue::kRenderHookOrder - 1,
                                                    [&] { RenderQueue::Get().SubmitUI(list, nullptr); });
        const FrameDrawList& f = Frame();
        Runtime::Current().RemoveHook(hook);
        EXPECT_EQ(f.stats.screenCovered, c.hides) << c.what;
        ASSERT_FALSE(f.passes.empty()) << c.what;
        // When the screen is covered only the texture camera's pass remains; otherwise the main
        // camera adds a second. The texture pass comes first either way, which the next check
        // uses.
        EXPECT_EQ(f.passes.size(), c.hides ? 1u : 2u) << c.what;
        EXPECT_NE(f.passes[0].target, nullptr) << c.what << ": the texture's camera still draws";
    }
}

// Opaque draws go near to far (a software rasteriser shades only what passes the depth test), but
// render queues keep their order and equal draws still share one instanced call.
TEST_F(DrawListTest, OpaqueDrawsGoNearToFarWithinTheirRenderQueue) {
    auto a = Material::Create("Standard", "A"), b = Material::Create("Standard", "B");
    auto ground = Material::Create("Unlit", "Ground");
    ground->SetRenderQueue(2400);
    MeshRenderer* groundNear = Add({0, 0, 2}, ground);  // nearest of all, yet after the others
    MeshRenderer* aFar = Add({0, 0, 40}, a);
    MeshRenderer* aNear = Add({1, 0, 6}, a);
    MeshRenderer* aMid = Add({2, 0, 20}, a);
    MeshRenderer* bMid = Add({-1, 0, 12}, b);
    const FrameDrawList& f = Frame();
    const CameraPass& p = f.passes[0];
    ASSERT_EQ(p.opaqueCount, 3u) << "A's three share one draw";
    auto serialsOf = [&](uint32_t batch) {
        std::vector<uint64_t> s;
        const DrawBatch& d = f.batches[p.opaqueFirst + batch];
        for (uint32_t k = 0; k < d.count; ++k)
            s.push_back(f.items[f.order[d.first + k]].serial);
        return s;
    };
    // Inside the shared draw the instances run near to far: z = 6, 20, 40. The draw goes before
    // B's because its nearest cube is closer than B's at 12, even though its other two are farther
    // away.
    EXPECT_EQ(serialsOf(0), (std::vector<uint64_t>{aNear->serial(), aMid->serial(), aFar->serial()}));
    EXPECT_EQ(serialsOf(1), (std::vector<uint64_t>{bMid->serial()}));
    EXPECT_EQ(serialsOf(2), (std::vector<uint64_t>{groundNear->serial()}));
    EXPECT_EQ(backend.last().drawCalls, 3);
}

// Culling never drops what is on the screen: any renderer with a vertex inside the view volume is
// drawn, whatever its rotation, scale or parent, and after it, its parent or its mesh moved.
TEST_F(DrawListTest, CullingKeepsEveryRendererWithAVertexOnScreen) {
    auto m = Material::Create("Standard");
    // A fixed seed keeps the layout the same from run to run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    auto rig = GameObject::Create("rig");  // a parent that swings, as a figure's limbs do
    std::vector<MeshRenderer*> all;
    for (int i = 0; i < 160; ++i) {
        const auto type = static_cast<PrimitiveType>(i % static_cast<int>(PrimitiveType::Count));
        // Each renderer gets its own copy of the mesh, because some are reshaped in place later
        // and a shared mesh would change the others too.
        MeshRenderer* r = Add({u(rng) * 40.0f, u(rng) * 20.0f, 12.0f + u(rng) * 30.0f}, m,
                              std::make_shared<Mesh>(*MeshBuilder::Primitive(type)));
        r->transform()->SetRotation(Quaternion::Euler(u(rng) * 180.0f, u(rng) * 180.0f, u(rng) * 180.0f));
        r->transform()->SetLocalScale({1.0f + 4.0f * std::abs(u(rng)), 0.2f + 3.0f * std::abs(u(rng)), 1.0f});
        if (i % 3 == 0) r->transform()->SetParent(rig->transform(), true);
        all.push_back(r);
    }
    // Taken once, since the camera stays still through all the steps.
    const Matrix4x4 vp = cam->viewProjectionMatrix();
    // Tests vertices in clip space, where a point is inside when x, y and z all lie strictly
    // between -w and w. A triangle can cross the screen with no vertex inside, so false does not
    // mean the renderer is off screen.
    auto onScreen = [&](const MeshRenderer& r) {
        const Matrix4x4& toWorld = r.transform()->localToWorldMatrix();
        for (const Vector3& v : r.mesh()->vertices) {
            const Vector3 w = toWorld.MultiplyPoint3x4(v);
            const Vector4 c = vp * Vector4(w, 1.0f);
            if (c.w > 0.0f && std::abs(c.x) < c.w && std::abs(c.y) < c.w && std::abs(c.z) < c.w) return true;
        }
        return false;
    };
    for (int step = 0; step < 4; ++step) {
        const FrameDrawList& f = Frame();
        std::set<uint64_t> drawn;
        for (const DrawItem& it : f.items)
            drawn.insert(it.serial);
        int seen = 0;
        for (const MeshRenderer* r : all) {
            // Only one direction is checked: culling may keep too much, but it may not drop
            // anything with a visible vertex.
            if (!onScreen(*r)) continue;
            ++seen;
            EXPECT_TRUE(drawn.count(r->serial())) << "step " << step << ": an on-screen renderer was culled";
        }
        // Guards against a layout in which hardly anything is on screen and the loop above proves
        // little.
        EXPECT_GT(seen, 20);
        EXPECT_LT(f.stats.renderersVisible, 160) << "and what is off the screen is culled";
        // Move things for the next frame: the rig swings, some meshes are reshaped in place.
        rig->transform()->SetRotation(Quaternion::Euler(0.0f, 25.0f * static_cast<float>(step + 1), 10.0f));
        for (size_t i = 1; i < all.size(); i += 5) {
            Mesh& mesh = *all[i]->mesh();
            for (Vector3& v : mesh.vertices)
                v = v * 1.5f + Vector3{u(rng) * 3.0f, 0.0f, 0.0f};
            // The vertices were written directly, so the mesh has to be told; culling could
            // otherwise go on using the old bounds.
            mesh.MarkChanged();
        }
    }
}
