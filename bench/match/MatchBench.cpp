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

#include "content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "scenes/harness/GameHarness.h"
#include "tests/support/alloc/AllocationCounter.h"
#include "tools/LevelsSolve.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Pack {
    std::shared_ptr<const Configs::GameConfig> config;
    int busiest = 0;
    std::vector<float> taps;  // a winning line of play of the busiest level in a new game
    // A winning line for a retry in the same game, right after a play along `taps`.
    std::vector<float> retryTaps;
};

std::vector<float> ParseTaps(const char* given) {
    std::vector<float> taps;
    std::stringstream in(given);
    std::string item;
    while (std::getline(in, item, ','))
        taps.push_back(std::stof(item));
    return taps;
}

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
        // PD_BENCH_TAPS="t1,t2,..." and PD_BENCH_RETRY_TAPS give the lines of play and skip the
        // solves (for profiling).
        const char* given = std::getenv("PD_BENCH_TAPS");
        const char* retry = std::getenv("PD_BENCH_RETRY_TAPS");
        engine::Runtime rt;
        Tools::SolveOptions o;
        p.taps = given ? ParseTaps(given) : Tools::SolveLevel(p.config, p.busiest, o).Taps;
        o.WarmupTaps = p.taps;
        p.retryTaps = retry ? ParseTaps(retry) : Tools::SolveLevel(p.config, p.busiest, o).Taps;
        return p;
    }();
    return pack;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Frames of the busiest level played to a win as a retry: each measured play is the second one in a
// new game, after an untimed first play has grown the pools and caches to what the level needs.
// Players reused from the pools keep some of their movement state, so the retry follows a line of
// play solved for that state. The first two frames after the start, in which the physics world
// takes in the new level, count with the load; allocations are counted from the third frame on.
void BM_MatchFrame(benchmark::State& state) {
    const Pack& pack = ThePack();
    if (!pack.config) {
        state.SkipWithError("no shipped content");
        return;
    }
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    constexpr std::int64_t kSettleFrames = 2;
    std::vector<double> frameUs;
    frameUs.reserve(1 << 16);
    std::size_t allocations = 0, settleAllocations = 0, endAllocations = 0;
    std::int64_t frames = 0, wins = 0, plays = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Seeded as the solver seeds its games, so that its line of play wins here too.
        const Tools::SolveOptions solved;
        auto rt = std::make_unique<engine::Runtime>(solved.Seed);
        Scenes::HarnessOptions options;
        options.Seed = solved.Seed;
        options.Config = pack.config;
        auto harness = std::make_unique<Scenes::GameHarness>(options);
        if (!harness->Boot()) {
            state.SkipWithError("the harness did not boot");
            return;
        }
        // A first play of the level, untimed, so that its pools, routine frames, tween storage and
        // the physics library's caches have grown to what the level needs; then the measured one.
        harness->PlayLevel(pack.busiest, pack.taps);
        if (!harness->StartLevel(pack.busiest)) {
            state.SkipWithError("the harness did not start the level");
            return;
        }
        harness->PlanTaps(pack.retryTaps);
        state.ResumeTiming();
        const auto maxFrames = static_cast<std::int64_t>(60.0f / harness->FixedStep());
        while (!harness->LevelEnded() && harness->LevelFrames() < maxFrames) {
            AllocationCounter::Trace(harness->LevelFrames() >= kSettleFrames);
            const std::size_t before = AllocationCounter::Count();
            const auto t0 = Clock::now();
            harness->Step(1);
            const auto t1 = Clock::now();
            AllocationCounter::Trace(false);
            const std::size_t made = AllocationCounter::Count() - before;
            frameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            if (harness->LevelFrames() <= kSettleFrames) {
                settleAllocations += made;
            } else if (harness->LevelEnded()) {
                endAllocations += made;  // the frame that decides the level saves the profile
            } else {
                allocations += made;
                ++frames;
            }
        }
        ++plays;
        wins += harness->Outcome().Outcome == Scenes::LevelOutcome::Result::Won;
        state.PauseTiming();
        harness.reset();
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["median_us"] = Median(frameUs);
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["settle_allocs"] =
        plays ? static_cast<double>(settleAllocations) / static_cast<double>(plays) : 0.0;
    state.counters["end_allocs"] =
        plays ? static_cast<double>(endAllocations) / static_cast<double>(plays) : 0.0;
    state.counters["frames_per_play"] =
        plays ? static_cast<double>(frameUs.size()) / static_cast<double>(plays) : 0.0;
    state.counters["wins"] = static_cast<double>(wins);
    state.counters["level"] = pack.busiest + 1;
    state.counters["players"] = static_cast<double>(pack.config->Levels[pack.busiest]->Attackers.size() +
                                                    pack.config->Levels[pack.busiest]->Defenders.size() + 1);
}
BENCHMARK(BM_MatchFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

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
