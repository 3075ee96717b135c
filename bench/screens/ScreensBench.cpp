// The main menu as a player sees it, offscreen at 1080 x 1920 through the GL renderer: the 3D
// preview of the footballer and the level map with 100 cells, the strip dragged back and forth and
// left to coast and snap, frame after frame. Reports the median CPU time of the frame and of its UI
// work (the event system, the late passes, the tweens and building the UI's draw lists), draw calls
// of the frame and of the UI alone, and heap allocations per frame once warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentLoader.h"
#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/sdl/Window.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderQueue.h"
#include "engine/text/TextMesh.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "framework/UpdateManager.h"
#include "profile/PlayerProfile.h"
#include "scenes/harness/GameHarness.h"
#include "tests/support/alloc/AllocationCounter.h"
#include "ui/GameUIManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Times the span between two hooks placed around another hook of a phase, every frame.
struct Span {
    Clock::time_point start;
    double ms = 0.0;
    void Around(engine::Runtime& rt, engine::FramePhase phase, int before, int after) {
        rt.AddHook(phase, before, [this] { start = Clock::now(); });
        rt.AddHook(phase, after, [this] { ms += Ms(Clock::now() - start); });
    }
};

void MenuFrames(benchmark::State& state, bool scrolling) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::Runtime rt;
    engine::WindowOptions wo;
    wo.width = 1080;
    wo.height = 1920;
    wo.offscreen = true;
    wo.vsync = false;
    wo.highDpi = false;
    std::string why;
    auto window = engine::Window::Create(wo, &why);
    auto renderer = window ? engine::GLRenderer::Create(&why) : nullptr;
    if (!renderer) {
        state.SkipWithError(("no GL renderer: " + why).c_str());
        return;
    }
    engine::RenderQueue& queue = engine::RenderQueue::Get();
    queue.SetBackend(renderer.get());
    engine::UIRenderer::SetSubmitFunction([](const engine::UIDrawList& list, const engine::Matrix4x4* world) {
        engine::RenderQueue::Get().SubmitUI(list, world);
    });
    engine::Text::SetMeasureFunction([](const engine::TextMeasureRequest& r) {
        return engine::MeasureText(r.text, r.font, r.fontSize, r.bold, r.lineSpacing, r.maxWidth);
    });

    Scenes::GameHarness harness{Scenes::HarnessOptions{}};
    if (!harness.Boot()) {
        state.SkipWithError("the harness did not boot");
        return;
    }
    UI::GameUIManager* ui = UI::GameUIManager::Instance();
    if (!ui) {
        state.SkipWithError("no interface");
        return;
    }
    // A map of 100 levels, 60 of them open.
    std::vector<UI::GameUIManager::LevelPtr> levels;
    const auto& shipped = harness.Config()->Levels;
    for (size_t i = 0; i < 100; ++i)
        levels.push_back(shipped[i % shipped.size()]);
    PlayerControl::PlayerProfile::SetLevelCount(100);
    PlayerControl::PlayerProfile::SetLongValue("CurrentLevel", 60);
    ui->InitMainMenuSection(levels);

    Span events, late, components, tweens, drawLists;
    events.Around(rt, engine::FramePhase::Events, engine::EventSystem::kEventsHookOrder - 1,
                  engine::EventSystem::kEventsHookOrder + 1);
    late.Around(rt, engine::FramePhase::LateEarly, UpdateSystem::UpdateManager::kHookOrder - 1,
                UpdateSystem::UpdateManager::kHookOrder + 1);
    components.Around(rt, engine::FramePhase::LateUpdate, -100000, 100000);
    tweens.Around(rt, engine::FramePhase::UpdateLate, engine::TweenManager::kHookOrder - 1,
                  engine::TweenManager::kHookOrder + 1);
    drawLists.Around(rt, engine::FramePhase::Render, engine::UIRenderer::kRenderHookOrder - 1,
                     engine::UIRenderer::kRenderHookOrder + 1);

    engine::EventSystem& input = engine::EventSystem::current();
    int frame = 0;
    // One gesture: a 20-frame drag to the right (back through the levels), 40 frames to coast and
    // snap, then the same to the left.
    auto step = [&] {
        if (scrolling) {
            const int phase = frame % 120, inPhase = phase % 60;
            const float dir = phase < 60 ? 1.0f : -1.0f;
            const engine::Vector2 from{540.0f - 300.0f * dir, 430.0f};
            if (inPhase == 0) input.Enqueue({engine::PointerInput::Down, 0, from});
            if (inPhase < 20)
                input.Enqueue(
                    {engine::PointerInput::Move, 0, from + engine::Vector2{dir * 30.0f * (inPhase + 1), 0}});
            if (inPhase == 20)
                input.Enqueue({engine::PointerInput::Up, 0, from + engine::Vector2{dir * 600.0f, 0}});
        }
        harness.Step(1);
        window->SwapBuffers();
        ++frame;
    };
    for (int i = 0; i < 360; ++i)  // warm: cells, glyphs, tweens and GPU copies made once
        step();

    std::vector<double> frameMs, uiMs, drawCalls;
    size_t allocations = 0, allocatingFrames = 0, frames = 0;
    for (auto _ : state) {
        events.ms = late.ms = components.ms = tweens.ms = drawLists.ms = 0.0;
        AllocationCounter::Scope scope;
        AllocationCounter::Trace(true);  // with PD_TRACE_ALLOCS=1, the stack of each allocation
        const auto t0 = Clock::now();
        step();
        AllocationCounter::Trace(false);
        frameMs.push_back(Ms(Clock::now() - t0));
        const size_t made = scope.Made();
        allocations += made;
        allocatingFrames += made > 0;
        ++frames;
        uiMs.push_back(events.ms + late.ms + components.ms + tweens.ms + drawLists.ms);
        drawCalls.push_back(renderer->lastStats().drawCalls);
    }
    // The UI's own draw calls: the same frame again with the interface's canvases switched off.
    const double total = Median(drawCalls);
    std::vector<engine::Canvas*> canvases;
    rt.FindObjectsOfType(canvases);
    for (auto* c : canvases)
        if (c->isRootCanvas()) c->gameObject()->SetActive(false);
    step();
    const double without = renderer->lastStats().drawCalls;
    for (auto* c : canvases)
        c->gameObject()->SetActive(true);

    state.counters["frame_ms"] = Median(frameMs);
    state.counters["ui_ms"] = Median(uiMs);
    state.counters["ui_ms_max"] = uiMs.empty() ? 0.0 : *std::max_element(uiMs.begin(), uiMs.end());
    state.counters["draw_calls"] = total;
    state.counters["ui_draw_calls"] = total - without;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.SetLabel(renderer->versionString());
    queue.SetBackend(nullptr);
    engine::UIRenderer::SetSubmitFunction({});
    engine::Text::SetMeasureFunction({});
}

void BM_MainMenuIdle(benchmark::State& state) {
    MenuFrames(state, false);
}
void BM_LevelMapScrolling(benchmark::State& state) {
    MenuFrames(state, true);
}
BENCHMARK(BM_MainMenuIdle)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelMapScrolling)->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace
