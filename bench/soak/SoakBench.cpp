// The long soak: laps of play in one process (100,000 levels with --benchmark_filter=BM_Soak/100000),
// with what it left behind after the first lap and at the end, and the peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/Runtime.h"
#include "tools/Soak.h"

namespace {

// Runs the whole soak inside one iteration and compares the first lap's figures with the highest
// and the last ones. Figures that keep climbing past lap one point to something held from level to
// level.
void BM_Soak(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    for (auto _ : state) {
        engine::Runtime rt(1);
        Tools::Soak soak;
        if (!soak.Boot()) {
            state.SkipWithError(soak.Error().c_str());
            return;
        }
        soak.PlayLap();
        const Tools::SoakFigures first = soak.Measure();
        Tools::SoakFigures last = first;
        // The highs start from lap one, so they are valid even when the loop below never runs. In
        // that case first, last and the highs are all equal.
        std::size_t objectsHigh = first.LiveObjects, elementsHigh = first.PoolElements,
                    heapHigh = first.HeapInUse;
        // The count is tested only between laps, so a run ends on a whole lap and may pass the
        // target. With laps of 300 levels, a target of 1000 would stop at 1200, which is why the
        // counters use last.Levels.
        while (soak.LevelsPlayed() < levels) {
            soak.PlayLap();
            last = soak.Measure();
            objectsHigh = std::max(objectsHigh, last.LiveObjects);
            elementsHigh = std::max(elementsHigh, last.PoolElements);
            heapHigh = std::max(heapHigh, last.HeapInUse);
            if (std::getenv("PD_SOAK_LAPS"))
                std::fprintf(stderr,
                             "after %d levels: %zu objects, %zu pools of %zu elements, %zu bytes (%s)\n",
                             last.Levels, last.LiveObjects, last.Pools, last.PoolElements, last.HeapInUse,
                             last.PoolSizes.c_str());
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["levels"] = last.Levels;
        state.counters["objects_lap1"] = static_cast<double>(first.LiveObjects);
        state.counters["objects_high"] = static_cast<double>(objectsHigh);
        state.counters["objects_end"] = static_cast<double>(last.LiveObjects);
        state.counters["pooled_lap1"] = static_cast<double>(first.PoolElements);
        state.counters["pooled_high"] = static_cast<double>(elementsHigh);
        state.counters["heap_lap1_kb"] = static_cast<double>(first.HeapInUse) / 1024.0;
        state.counters["heap_high_kb"] = static_cast<double>(heapHigh) / 1024.0;
        state.counters["heap_end_kb"] = static_cast<double>(last.HeapInUse) / 1024.0;
        // Linux gives ru_maxrss in kilobytes, so one division yields megabytes. It is the peak of
        // the whole process, including benchmarks run earlier in it.
        state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.counters["levels_per_s"] = benchmark::Counter(last.Levels, benchmark::Counter::kIsRate);
        for (const auto& [result, n] : soak.Results())
            state.counters[Scenes::ToString(result)] = n;
    }
}
BENCHMARK(BM_Soak)->Arg(1000)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
