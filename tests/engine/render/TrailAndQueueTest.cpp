/*
 * Checks how TrailRenderer records and expires points, what RenderQueue does with and without a
 * backend, and how a RenderTexture is tied to the texture it hands out. The trail tests pass their
 * own clock to Sample and so need no running frames; the queue test drives Runtime, because the
 * backend counts the frames it is given.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UIDrawList.h"

using namespace engine;

TEST(TrailRendererTest, DropsPointsAsItMovesAndForgetsThemAfterItsTime) {
    auto* go = GameObject::Create("ball");
    auto* t = go->AddComponent<TrailRenderer>();
    t->time = 0.5f;
    t->minVertexDistance = 1.0f;
    float now = 0.0f;
    for (int i = 0; i < 5; ++i) {
        go->transform()->SetPosition({static_cast<float>(i) * 0.6f, 0, 0});
        t->Sample(now += 0.1f);
    }
    // 0, 0.6 (too close), 1.2, 1.8 (too close), 2.4
    EXPECT_EQ(t->positionCount(), 3);
    EXPECT_EQ(t->GetPosition(1), (Vector3{1.2f, 0, 0}));
    t->SetEmitting(false);
    go->transform()->SetPosition({10, 0, 0});
    // now becomes 0.85. The points were kept at 0.1, 0.3 and 0.5, so their ages are 0.75, 0.55 and
    // 0.35. Emission is off, so the jump to x = 10 adds none.
    t->Sample(now += 0.35f);  // the first two are now older than 0.5 s
    EXPECT_EQ(t->positionCount(), 1);
    t->Sample(now += 1.0f);
    EXPECT_EQ(t->positionCount(), 0);

    std::vector<DynamicVertex> v;
    std::vector<uint32_t> idx;
    t->SetEmitting(true);
    for (int i = 0; i < 3; ++i) {
        go->transform()->SetPosition({0, 0, static_cast<float>(i) * 2.0f});
        t->Sample(now += 0.01f);
    }
    t->AppendGeometry({10, 0, 0}, v, idx);
    EXPECT_EQ(v.size(), 6u);  // two per point: the object itself is the newest
    // Three points make two segments of two triangles each: 2 * 6 indices.
    EXPECT_EQ(idx.size(), 12u);
    go->SetActive(false);
    EXPECT_EQ(t->positionCount(), 0) << "a disabled trail starts afresh";
}

TEST(TrailRendererTest, TheRingNeverOverflows) {
    auto* go = GameObject::Create("ball");
    auto* t = go->AddComponent<TrailRenderer>();
    // A long life and no minimum distance leave the capacity as the only reason to drop a point. x
    // equals the sample's number, so an oldest x of 50 means that samples 0 to 49 are gone.
    t->time = 1000.0f;
    t->minVertexDistance = 0.0f;
    for (int i = 0; i < TrailRenderer::kMaxPoints + 50; ++i) {
        go->transform()->SetPosition({static_cast<float>(i), 0, 0});
        t->Sample(static_cast<float>(i) * 0.001f);
    }
    EXPECT_EQ(t->positionCount(), TrailRenderer::kMaxPoints);
    EXPECT_EQ(t->GetPosition(0).x, 50.0f) << "the oldest points go first";
}

TEST(RenderQueueTest, WithoutABackendNothingIsBuiltOrKept) {
    UIDrawList list;
    list.Add(UIQuad{});
    RenderQueue::Get().SubmitUI(list, nullptr);
    EXPECT_EQ(RenderQueue::Get().pendingUICount(), 0u);
    Runtime::Current().Tick(0.016f);
    EXPECT_TRUE(RenderQueue::Get().lastFrame().passes.empty());

    RenderTexture rt(8, 8);
    Texture2D out(1, 1);
    EXPECT_FALSE(rt.ReadPixels(out)) << "no backend: nothing to read";
    NullRenderBackend null;
    RenderQueue::Get().SetBackend(&null);
    EXPECT_FALSE(rt.ReadPixels(out));
    Runtime::Current().Run(3, 0.016f);
    EXPECT_EQ(null.total().frames, 3);
    // The queue keeps the backend's address, so it must be unset before the local null goes out of
    // scope.
    RenderQueue::Get().SetBackend(nullptr);
    Runtime::Current().Run(3, 0.016f);
    EXPECT_EQ(null.total().frames, 3);
}

TEST(RenderTextureTest, TextureStandsForTheTargetUntilItGoes) {
    auto rt = std::make_unique<RenderTexture>(64, 32, true, "Preview");
    std::shared_ptr<Texture2D> tex = rt->texture();
    EXPECT_EQ(tex->renderTarget, rt.get());
    EXPECT_EQ(tex->width(), 64);
    rt->SetSize(64, 32);
    EXPECT_EQ(rt->texture(), tex) << "same size: same texture";
    rt->SetSize(128, 64);
    // The old texture is cut loose when the size changes, since whoever holds it may keep it
    // longer than the target lasts.
    EXPECT_EQ(tex->renderTarget, nullptr);
    EXPECT_EQ(rt->texture()->width(), 128);
    std::shared_ptr<Texture2D> kept = rt->texture();
    rt.reset();
    EXPECT_EQ(kept->renderTarget, nullptr) << "a raw image keeping the texture does not dangle";
}
