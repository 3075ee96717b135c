// Draw list build time for a level-sized scene (~300 renderers), and the whole offscreen frame at
// 1080 x 1920 through the GL renderer (llvmpipe here), with its draw calls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/sdl/Window.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UIDrawList.h"

using namespace engine;

namespace {
// One helper makes a primitive with a mesh renderer, and the level builder uses it to fill a scene
// that both benchmarks share. The first benchmark lets the scene run, then rebuilds only its draw
// list; the second opens an offscreen window, attaches a GL renderer to the global render queue,
// adds a small HUD and times whole frames. The runtime has to exist before the level is built, and
// the queue must let go of the renderer before the function that owns it returns.
MeshRenderer* Add(PrimitiveType type, Vector3 pos, Vector3 scale, const std::shared_ptr<Material>& m) {
    auto* go = GameObject::Create("r");
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(MeshBuilder::Primitive(type));
    r->SetSharedMaterial(m);
    return r;
}

// A level of 300 renderers: pitch tiles, 12 players, ball with trail, goal, a 276-fan stand, effects.
void BuildLevel() {
    auto* cam = GameObject::Create("cam");
    cam->transform()->SetPosition({0, 13, -15});
    cam->transform()->LookAt({0, 0, 8});
    cam->AddComponent<Camera>()->SetTaggedMain(true);
    GameObject::Create("sun")->AddComponent<Light>()->transform()->SetRotation(Quaternion::Euler(50, -30, 0));

    auto pitch = Material::Create("DetailOverlay");
    pitch->SetColor(ShaderIds::MainColor, Color::FromBytes(6, 171, 95));
    // Eight tiles 10 apart, with centres from z = -10 to z = 60.
    for (int i = 0; i < 8; ++i)
        Add(PrimitiveType::Plane, {0, 0, -10.0f + static_cast<float>(i) * 10.0f}, {3, 1, 1}, pitch);
    auto kit = Material::Create("Standard");
    // The players share one material and get their team colour from a property block, so no second
    // material is needed for the other side.
    MaterialPropertyBlock home, away;
    home.SetColor(ShaderIds::Color, Color::red());
    away.SetColor(ShaderIds::Color, Color::blue());
    for (int i = 0; i < 12; ++i) {
        // Two lines of six, with x from -10 to 10 in steps of 4: players 0 to 5 stand at z = 4 in
        // red, 6 to 11 at z = 12 in blue.
        auto* p =
            Add(PrimitiveType::Capsule, {-10.0f + static_cast<float>(i % 6) * 4.0f, 1, i < 6 ? 4.0f : 12.0f},
                {0.8f, 1, 0.8f}, kit);
        p->SetPropertyBlock(i < 6 ? home : away);
        p->SetCastShadows(true);
    }
    auto white = Material::Create("Standard");
    auto* ball = Add(PrimitiveType::Sphere, {0, 0.7f, 3}, {1.2f, 1.2f, 1.2f}, white);
    ball->SetCastShadows(true);
    ball->gameObject()->AddComponent<TrailRenderer>();
    for (int i = 0; i < 3; ++i)
        Add(PrimitiveType::Cylinder, {-4.0f + static_cast<float>(i) * 4.0f, 1.5f, 24}, {0.2f, 1.5f, 0.2f},
            white);
    auto fan = Material::Create("Standard");
    MaterialPropertyBlock shirts[4];
    for (int k = 0; k < 4; ++k)
        shirts[k].SetColor(ShaderIds::Color, Color::HSVToRGB(static_cast<float>(k) * 0.25f, 0.8f, 0.9f));
    // Rows of 40, each 0.8 higher and 0.8 further back than the one before. 276 fans make six full
    // rows and a seventh of 36. With 8 tiles, 12 players, the ball and 3 goal cylinders that gives
    // 300 mesh renderers, before the trail and the effects.
    for (int i = 0; i < 276; ++i)
        Add(PrimitiveType::Cube,
            {-14.0f + static_cast<float>(i % 40) * 0.7f, 0.6f + static_cast<float>(i / 40) * 0.8f,
             28.0f + static_cast<float>(i / 40) * 0.8f},
            {0.5f, 0.8f, 0.4f}, fan)
            ->SetPropertyBlock(shirts[i % 4]);
    for (int i = 0; i < 3; ++i) {
        auto* fx = GameObject::Create("fx");
        fx->transform()->SetPosition({-6.0f + static_cast<float>(i) * 6.0f, 0.2f, 10});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->shape.rotation = {-90, 0, 0};
        // 40 particles a second living 1.5 seconds settle at about 60 alive per effect.
        ps->main.startLifetime = 1.5f;
        ps->emission.rateOverTime = 40;
        ps->Play();
    }
}

void BM_DrawListBuild300(benchmark::State& state) {
    Runtime rt;
    Application::SetScreenSize(1080, 1920);
    BuildLevel();
    // Two seconds of game time, longer than the 1.5 second particle life, so the effects have
    // reached their steady number before anything is measured.
    rt.Run(120, 1.0f / 60.0f);
    std::vector<UISubmission> ui;
    DrawListBuilder builder;
    FrameDrawList frame;
    // An untimed build first, so that first-use costs of the builder and the frame stay out of the
    // loop.
    builder.Build(ui, frame);
    // The runtime is not ticked in here, so each pass builds from the same unchanged scene and the
    // counters below, read from the last build, hold for the others too.
    for (auto _ : state) {
        builder.Build(ui, frame);
        benchmark::DoNotOptimize(frame.batches.data());
    }
    state.counters["renderers"] = static_cast<double>(frame.stats.renderersConsidered);
    state.counters["batches"] =
        static_cast<double>(frame.stats.opaqueBatches + frame.stats.transparentEntries);
    state.counters["particles"] = static_cast<double>(frame.stats.particles);
}
BENCHMARK(BM_DrawListBuild300)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OffscreenFrame1080x1920(benchmark::State& state) {
    Runtime rt;
    WindowOptions o;
    o.width = 1080;
    o.height = 1920;
    o.offscreen = true;
    o.vsync = false;
    o.highDpi = false;
    o.gles = state.range(0) != 0;
    std::string why;
    auto window = Window::Create(o, &why);
    if (!window) {
        state.SkipWithError(("no GL context: " + why).c_str());
        return;
    }
    // Made after the window, whose GL context it needs. Being declared later it is also destroyed
    // first, while the window still exists.
    auto renderer = GLRenderer::Create(&why);
    if (!renderer) {
        state.SkipWithError(why.c_str());
        return;
    }
    // The queue is global and is given a raw pointer, which is why it is cleared at the end of the
    // function, before the renderer is destroyed.
    RenderQueue::Get().SetBackend(renderer.get());
    BuildLevel();
    UIDrawList hud;
    // Twelve half-transparent panels of 200 x 100 in three rows of four: x starts at 40, 290, 540
    // and 790, y at 1500, 1620 and 1740.
    for (int i = 0; i < 12; ++i) {
        UIQuad q;
        float x = 40.0f + static_cast<float>(i % 4) * 250.0f,
              y = 1500.0f + static_cast<float>(i / 4) * 120.0f;
        q.corners[0] = {x, y};
        q.corners[1] = {x, y + 100};
        q.corners[2] = {x + 200, y + 100};
        q.corners[3] = {x + 200, y};
        q.color = Color(0, 0, 0, 0.5f);
        hud.Add(q);
    }
    UITextRun t;
    t.corners[0] = {40, 1800};
    t.corners[1] = {40, 1900};
    t.corners[2] = {1040, 1900};
    t.corners[3] = {1040, 1800};
    t.text = "Level 12  \u2605 3   1250";
    t.fontSize = 64;
    hud.Add(t);
    // The hook runs in each tick's render phase and holds the HUD by reference, so the HUD must
    // stay alive for as long as the runtime is ticked.
    rt.AddHook(FramePhase::Render, 0, [&] { RenderQueue::Get().SubmitUI(hud, nullptr); });
    // Untimed frames first, to keep one-time work such as first uploads out of the result.
    for (int i = 0; i < 30; ++i) {
        rt.Tick(1.0f / 60.0f);
        window->SwapBuffers();
    }
    for (auto _ : state) {
        rt.Tick(1.0f / 60.0f);
        // Waits until GL has finished drawing. Without it the time could cover only the issuing of
        // commands and leave out the rasterising.
        renderer->Finish();
        window->SwapBuffers();
    }
    // These are the figures of the last frame drawn, not an average over the run.
    state.counters["drawCalls"] = renderer->lastStats().drawCalls;
    state.counters["triangles"] = renderer->lastStats().triangles;
    state.SetLabel(renderer->versionString());
    RenderQueue::Get().SetBackend(nullptr);
}
BENCHMARK(BM_OffscreenFrame1080x1920)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("gles")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace
