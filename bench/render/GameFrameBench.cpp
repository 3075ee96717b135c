// The game itself, offscreen at 1080 x 1920 through the GL renderer: the busiest level of the shipped
// pack (the most players) played along a winning line of taps, frame after frame. Reports the median
// frame, draw calls and triangles per frame (median and most), the CPU time of building the frame's
// draw list, and heap allocations in the render path. PD_BENCH_BREAKDOWN=1 prints the triangles of
// the frame with the most, by mesh, to see what they are spent on. A frame waits for the rasteriser to finish
// it; with "pipelined" it does not, as in the game, where the renderer lets one frame be drawn while the next
// is prepared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/ContentLoader.h"
#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/sdl/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "scenes/harness/GameHarness.h"
#include "tests/support/alloc/AllocationCounter.h"
#include "tools/LevelsSolve.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Busiest {
    std::shared_ptr<const Configs::GameConfig> config;
    int index = 0;
    size_t players = 0;
    std::vector<float> taps;
};

const Busiest& TheBusiest() {
    static const Busiest b = [] {
        Busiest r;
        r.config = Configs::LoadShippedContent().Game;
        if (!r.config) return r;
        for (size_t i = 0; i < r.config->Levels.size(); ++i) {
            const auto& l = *r.config->Levels[i];
            const size_t players = l.Attackers.size() + l.Defenders.size() + (l.GoalKeeper ? 1 : 0);
            if (players > r.players) {
                r.players = players;
                r.index = static_cast<int>(i);
            }
        }
        // PD_BENCH_TAPS="t1,t2,..." gives the line of play and skips the solve.
        if (const char* given = std::getenv("PD_BENCH_TAPS")) {
            std::stringstream in(given);
            std::string item;
            while (std::getline(in, item, ','))
                r.taps.push_back(std::stof(item));
            return r;
        }
        engine::Runtime rt;
        r.taps = Tools::SolveLevel(r.config, r.index, Tools::SolveOptions{}).Taps;
        return r;
    }();
    return b;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Triangles of a frame's mesh batches by mesh name, most first.
std::string Breakdown(const engine::FrameDrawList& f) {
    std::map<std::string, std::pair<uint32_t, uint64_t>> byMesh;  // instances, triangles
    for (const engine::DrawBatch& b : f.batches) {
        const engine::DrawItem& it = f.items[f.order[b.first]];
        if (!it.mesh) continue;
        auto& [instances, triangles] = byMesh[it.mesh->name()];
        instances += b.count;
        triangles += static_cast<uint64_t>(it.mesh->GetSubMesh(it.submesh).indexCount / 3) * b.count;
    }
    std::vector<std::pair<std::string, std::pair<uint32_t, uint64_t>>> rows(byMesh.begin(), byMesh.end());
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.second.second > b.second.second; });
    std::string out;
    char line[160];
    for (const auto& [name, counts] : rows) {
        std::snprintf(line, sizeof line, "%8llu triangles %5u x %s\n",
                      static_cast<unsigned long long>(counts.second), counts.first, name.c_str());
        out += line;
    }
    return out;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_GameFrame1080x1920(benchmark::State& state) {
    const Busiest& busiest = TheBusiest();
    if (!busiest.config) {
        state.SkipWithError("no shipped content");
        return;
    }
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

    // The render path of a frame: from just before the queue's hook to just after it.
    Clock::time_point renderStart;
    std::size_t allocationsBefore = 0, renderAllocations = 0;
    double renderMs = 0.0;
    rt.AddHook(engine::FramePhase::Render, engine::RenderQueue::kRenderHookOrder - 1, [&] {
        allocationsBefore = AllocationCounter::Count();
        renderStart = Clock::now();
    });
    rt.AddHook(engine::FramePhase::Render, engine::RenderQueue::kRenderHookOrder + 1, [&] {
        renderMs = Ms(Clock::now() - renderStart);
        renderAllocations = AllocationCounter::Count() - allocationsBefore;
    });

    Scenes::HarnessOptions options;
    options.Config = busiest.config;
    Scenes::GameHarness harness(options);
    if (!harness.Boot()) {
        state.SkipWithError("the harness did not boot");
        return;
    }
    auto restart = [&] {
        harness.StartLevel(busiest.index);
        harness.PlanTaps(busiest.taps);
    };
    const bool pipelined = state.range(0) != 0;
    auto frame = [&] {
        harness.Step(1);
        if (!pipelined) renderer->Finish();
        window->SwapBuffers();
    };
    // One whole play first, so pools, glyphs and GPU copies exist.
    restart();
    for (int i = 0; i < 60 * 60 && !harness.LevelEnded(); ++i)
        frame();
    restart();

    // The frame's draw list built again from the same scene, on its own, for its CPU time.
    engine::DrawListBuilder builder;
    engine::FrameDrawList rebuilt;
    std::vector<engine::UISubmission> ui;

    std::vector<double> frameMs, buildMs, submitMs;
    std::vector<double> drawCalls, triangles;
    std::size_t allocationFrames = 0, allocatingFrames = 0, allocations = 0;
    const bool breakdown = std::getenv("PD_BENCH_BREAKDOWN") != nullptr;
    std::string busiestBreakdown;
    for (auto _ : state) {
        if (harness.LevelEnded()) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        frame();
        frameMs.push_back(Ms(Clock::now() - t0));
        submitMs.push_back(renderMs);
        ++allocationFrames;
        allocations += renderAllocations;
        if (renderAllocations > 0) ++allocatingFrames;

        state.PauseTiming();
        const engine::FrameDrawList& last = queue.lastFrame();
        drawCalls.push_back(renderer->lastStats().drawCalls);
        triangles.push_back(renderer->lastStats().triangles);
        if (breakdown && triangles.back() >= *std::max_element(triangles.begin(), triangles.end()))
            busiestBreakdown = Breakdown(last);
        ui.assign(last.worldUI.begin(), last.worldUI.end());
        ui.insert(ui.end(), last.screenUI.begin(), last.screenUI.end());
        const auto b0 = Clock::now();
        builder.Build(ui, rebuilt);
        buildMs.push_back(Ms(Clock::now() - b0));
        benchmark::DoNotOptimize(rebuilt.batches.data());
        state.ResumeTiming();
    }
    state.counters["players"] = static_cast<double>(busiest.players);
    state.counters["frame_ms"] = Median(frameMs);
    state.counters["drawlist_ms"] = Median(buildMs);
    state.counters["render_cpu_ms"] = Median(submitMs);
    state.counters["draw_calls"] = Median(drawCalls);
    state.counters["draw_calls_max"] =
        drawCalls.empty() ? 0 : *std::max_element(drawCalls.begin(), drawCalls.end());
    state.counters["triangles"] = Median(triangles);
    state.counters["triangles_max"] =
        triangles.empty() ? 0 : *std::max_element(triangles.begin(), triangles.end());
    if (breakdown) std::fprintf(stderr, "The frame with the most triangles:\n%s", busiestBreakdown.c_str());
    state.counters["render_allocs_per_frame"] =
        allocationFrames ? static_cast<double>(allocations) / static_cast<double>(allocationFrames) : 0.0;
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.SetLabel("level " + std::to_string(busiest.index + 1) + ", " + renderer->versionString());
    queue.SetBackend(nullptr);
    engine::UIRenderer::SetSubmitFunction({});
    engine::Text::SetMeasureFunction({});
}
BENCHMARK(BM_GameFrame1080x1920)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("pipelined")
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
