// Cost of saving and loading the profile file: a fresh profile's 430 keys, written from a graph,
// read into one, and read and mapped back to the record as the profile store does.
#include <benchmark/benchmark.h>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "tests/engine/nrbf/Fixtures.h"
#include "tests/support/alloc/AllocationCounter.h"

namespace {

using namespace engine::nrbf;
using namespace nrbftest;

// Four benchmarks time a fresh profile's path to bytes and back: writing a ready graph, mapping
// the record to a graph and writing it, reading bytes, and reading them and mapping them back.
// Each does its setup first, takes an allocation count just before its loop, and hands that count
// to the shared reporting function after it. The reported allocations are therefore the loop's
// own, averaged per iteration, and the byte rate is the file size times the iterations.
void Report(benchmark::State& state, size_t fileBytes, size_t allocationsBefore) {
    state.counters["file_bytes"] = static_cast<double>(fileBytes);
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(AllocationCounter::Count() - allocationsBefore),
                           benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileBytes));
}

void WriteFreshProfile(benchmark::State& state) {
    const Graph graph = ToGraph(FreshProfile());
    size_t bytes = 0;
    // Taken after the graph is built, so building it does not count as allocations of the write.
    const size_t before = AllocationCounter::Count();
    for (auto _ : state) {
        WriteResult w = Write(graph);
        bytes = w.Bytes.size();
        benchmark::DoNotOptimize(w);
    }
    Report(state, bytes, before);
}
BENCHMARK(WriteFreshProfile);

void BuildAndWriteFreshProfile(benchmark::State& state) {
    const Profile profile = FreshProfile();
    size_t bytes = 0;
    const size_t before = AllocationCounter::Count();
    for (auto _ : state) {
        // The graph is made anew in each pass, so the gap between this result and the plain write
        // is the cost of mapping the record.
        WriteResult w = Write(ToGraph(profile));
        bytes = w.Bytes.size();
        benchmark::DoNotOptimize(w);
    }
    Report(state, bytes, before);
}
BENCHMARK(BuildAndWriteFreshProfile);

void ReadFreshProfile(benchmark::State& state) {
    const std::vector<uint8_t> bytes = Write(ToGraph(FreshProfile())).Bytes;
    const size_t before = AllocationCounter::Count();
    for (auto _ : state) {
        ReadResult r = Read(bytes);
        if (!r) state.SkipWithError(r.Error.c_str());
        benchmark::DoNotOptimize(r);
    }
    Report(state, bytes.size(), before);
}
BENCHMARK(ReadFreshProfile);

void ReadAndMapFreshProfile(benchmark::State& state) {
    const std::vector<uint8_t> bytes = Write(ToGraph(FreshProfile())).Bytes;
    const size_t before = AllocationCounter::Count();
    for (auto _ : state) {
        std::string error;
        ReadResult r = Read(bytes);
        // A failed read never reaches the mapping and leaves the optional empty, so the one check
        // below catches both a failed read and a failed mapping.
        std::optional<Profile> p = r ? FromGraph(r.Graph, error) : std::nullopt;
        if (!p) state.SkipWithError("profile did not map");
        benchmark::DoNotOptimize(p);
    }
    Report(state, bytes.size(), before);
}
BENCHMARK(ReadAndMapFreshProfile);

}  // namespace
