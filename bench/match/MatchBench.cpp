// The match, headless: one frame of a running level with the most players of the pack (CPU time and
// heap allocations per frame once the level has loaded), and the level load with warm and with cold
// pools.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/match/AllocationCounter.h"
#include "content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "scenes/harness/GameHarness.h"
#include "tools/LevelsSolve.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Pack {
    std::shared_ptr<const Configs::GameConfig> config;
    int busiest = 0;
    std::vector<float> taps;  // a winning line of play of the busiest level
};

const Pack& ThePack() {
    static const Pack pack = [] {
        Pack p;
        p.config = Configs::LoadShippedContent().Game;
        if (!p.config) return p;
        size_t most = 0;
        for (size_t i = 0; i < p.config->Levels.size(); ++i) {
            const auto& l = *p.config->Levels[i];
            const size_t players = l.Attackers.size() + l.Defenders.size() + (l.GoalKeeper ? 1 : 0);
            if (players > most) {
                most = players;
                p.busiest = static_cast<int>(i);
            }
        }
        // PD_BENCH_TAPS="t1,t2,..." gives the line of play and skips the solve (for profiling).
        if (const char* given = std::getenv("PD_BENCH_TAPS")) {
            std::stringstream in(given);
            std::string item;
            while (std::getline(in, item, ','))
                p.taps.push_back(std::stof(item));
            return p;
        }
        engine::Runtime rt;
        Tools::SolveOptions o;
        p.taps = Tools::SolveLevel(p.config, p.busiest, o).Taps;
        return p;
    }();
    return pack;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Frames of the busiest level played along its winning line, the level restarted whenever it ends.
void BM_MatchFrame(benchmark::State& state) {
    const Pack& pack = ThePack();
    if (!pack.config) {
        state.SkipWithError("no shipped content");
        return;
    }
    engine::Runtime rt;
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    Scenes::HarnessOptions options;
    options.Config = pack.config;
    Scenes::GameHarness harness(options);
    if (!harness.Boot()) {
        state.SkipWithError("the harness did not boot");
        return;
    }
    // One whole play first, so that pools, event lists and routines have their storage.
    harness.PlayLevel(pack.busiest, pack.taps);

    std::vector<double> frameUs;
    frameUs.reserve(1 << 16);
    std::size_t allocations = 0, quietAllocations = 0;
    std::int64_t frames = 0, quietFrames = 0;
    auto restart = [&] {
        harness.StartLevel(pack.busiest);
        harness.PlanTaps(pack.taps);
    };
    restart();
    for (auto _ : state) {
        if (harness.LevelEnded()) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        const std::size_t before = MatchBench::Allocations();
        const std::size_t eventsBefore = harness.Events().size();
        const auto t0 = Clock::now();
        harness.Step(1);
        const auto t1 = Clock::now();
        const std::size_t made = MatchBench::Allocations() - before;
        allocations += made;
        ++frames;
        // Frames in which nothing happened but play itself: no tap, no pass, no catch, no star.
        if (harness.Events().size() == eventsBefore) {
            quietAllocations += made;
            ++quietFrames;
        }
        frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    state.counters["median_us"] = Median(frameUs);
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["quiet_allocs_per_frame"] =
        quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0;
    state.counters["event_frames_share"] =
        frames ? static_cast<double>(frames - quietFrames) / static_cast<double>(frames) : 0.0;
    state.counters["players"] = static_cast<double>(pack.config->Levels[pack.busiest]->Attackers.size() +
                                                    pack.config->Levels[pack.busiest]->Defenders.size() + 1);
}
BENCHMARK(BM_MatchFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Loading the busiest level again: the previous attempt goes back to the pools and comes out again.
void BM_LevelLoadWarm(benchmark::State& state) {
    const Pack& pack = ThePack();
    engine::Runtime rt;
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    Scenes::HarnessOptions options;
    options.Config = pack.config;
    Scenes::GameHarness harness(options);
    if (!harness.Boot()) {
        state.SkipWithError("the harness did not boot");
        return;
    }
    harness.StartLevel(pack.busiest);
    harness.Step(2);
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        harness.StartLevel(pack.busiest);
        const auto t1 = Clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        state.PauseTiming();
        harness.Step(2);
        state.ResumeTiming();
    }
    state.counters["median_us"] = Median(us);
}
BENCHMARK(BM_LevelLoadWarm)->Iterations(500)->Unit(benchmark::kMicrosecond);

// The first load of a level in a new runtime: every pooled object is built from its template.
void BM_LevelLoadCold(benchmark::State& state) {
    const Pack& pack = ThePack();
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    std::vector<double> us;
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto rt = std::make_unique<engine::Runtime>();
            Scenes::HarnessOptions options;
            options.Config = pack.config;
            auto harness = std::make_unique<Scenes::GameHarness>(options);
            harness->Boot();
            state.ResumeTiming();
            const auto t0 = Clock::now();
            harness->StartLevel(pack.busiest);
            const auto t1 = Clock::now();
            state.PauseTiming();
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            harness.reset();
            rt.reset();
        }
        state.ResumeTiming();
    }
    state.counters["median_us"] = Median(us);
}
BENCHMARK(BM_LevelLoadCold)->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// A new runtime with the harness booted: the price of every play the solver makes.
void BM_HarnessBoot(benchmark::State& state) {
    const Pack& pack = ThePack();
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        engine::Runtime rt;
        Scenes::HarnessOptions options;
        options.Config = pack.config;
        Scenes::GameHarness harness(options);
        harness.Boot();
    }
}
BENCHMARK(BM_HarnessBoot)->Iterations(20)->Unit(benchmark::kMillisecond);
}  // namespace
