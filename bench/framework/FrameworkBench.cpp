// The framework's hot paths: the dispatcher's update pass beside the engine's own Update walk, signal
// delivery, and a pool round trip. Every benchmark also reports the heap allocations made per
// iteration once warmed up; all of them must show 0.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "framework/GenericPooler.h"
#include "framework/PooledComponent.h"
#include "framework/PoolingExt.h"
#include "framework/Signal.h"
#include "framework/UpdatableComponent.h"
#include "framework/UpdateManager.h"
#include "tests/support/alloc/AllocationCounter.h"

namespace {

constexpr int kRegistrants = 10000;

// Counts the allocations of the timed loop only.
class AllocationCount {
public:
    explicit AllocationCount(benchmark::State& state) : _state(state), _start(AllocationCounter::Count()) {}
    ~AllocationCount() {
        double n = static_cast<double>(AllocationCounter::Count() - _start);
        _state.counters["allocs_per_iter"] = n / static_cast<double>(_state.iterations());
    }

private:
    benchmark::State& _state;
    size_t _start;
};

// The same trivial work on both paths.
struct DispatchedWorker : UpdateSystem::UpdatableComponent, UpdateSystem::IUpdatable {
    float total = 0;
    void OnSystemUpdate(float dt) override { total += dt; }
};

struct EngineWorker : engine::Component {
    float total = 0;
    void Update() override { total += 0.016f; }
};

template <class Worker>
void Populate(engine::Runtime& rt, int64_t count = kRegistrants) {
    for (int64_t i = 0; i < count; ++i)
        engine::GameObject::Create("w")->AddComponent<Worker>();
    rt.Run(3);  // starts run, buffers are applied, vectors reach their size
}

void SetPerCallback(benchmark::State& state, int64_t count = kRegistrants) {
    state.counters["per_callback"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The dispatcher's update pass alone, as the frame hook runs it. With 1,000 registrants their objects
// stay in cache, which shows the dispatcher's own cost; with 10,000 memory latency dominates.
void BM_UpdatePass(benchmark::State& state) {
    engine::Runtime rt;
    Populate<DispatchedWorker>(rt, state.range(0));
    UpdateSystem::UpdateManager::RunUpdatePass();
    {
        AllocationCount count(state);
        for (auto _ : state)
            UpdateSystem::UpdateManager::RunUpdatePass();
    }
    SetPerCallback(state, state.range(0));
}
BENCHMARK(BM_UpdatePass)->Arg(1000)->Arg(kRegistrants);

// Whole frames: 10,000 dispatcher registrants, 10,000 engine Update components, and nothing.
void BM_Frame_Dispatcher(benchmark::State& state) {
    engine::Runtime rt;
    Populate<DispatchedWorker>(rt);
    {
        AllocationCount count(state);
        for (auto _ : state)
            rt.Tick(1.0f / 60.0f);
    }
    SetPerCallback(state);
}
BENCHMARK(BM_Frame_Dispatcher);

void BM_Frame_EngineUpdate(benchmark::State& state) {
    engine::Runtime rt;
    Populate<EngineWorker>(rt);
    {
        AllocationCount count(state);
        for (auto _ : state)
            rt.Tick(1.0f / 60.0f);
    }
    SetPerCallback(state);
}
BENCHMARK(BM_Frame_EngineUpdate);

void BM_Frame_Empty(benchmark::State& state) {
    engine::Runtime rt;
    UpdateSystem::UpdateManager::Init();
    rt.Run(3);
    AllocationCount count(state);
    for (auto _ : state)
        rt.Tick(1.0f / 60.0f);
}
BENCHMARK(BM_Frame_Empty);

void BM_SignalFire(benchmark::State& state) {
    engine::Runtime rt;
    SignalsFramework::Signal<int> signal;
    int sink = 0;
    for (int64_t i = 0; i < state.range(0); ++i)
        (void)signal.Subscribe([&sink](int v) { sink += v; });  // the signal is local
    signal.Fire(1);
    {
        AllocationCount count(state);
        for (auto _ : state) {
            signal.Fire(1);
            benchmark::DoNotOptimize(sink);
        }
    }
}
BENCHMARK(BM_SignalFire)->Arg(1)->Arg(8);

struct Effect : Pooling::PooledComponent {
    bool IsAvailable() const override { return true; }
    void Commission() override { gameObject()->SetActive(true); }
    void Decommission() override {
        gameObject()->SetActive(false);
        Pooling::PoolingExt::ReturnToPool(this);
    }
    void OnDestroy() override { Pooling::PoolingExt::RemoveFromPool(this); }
};

// Obtain at a position, then give back: the round trip every pooled level object makes.
void BM_PoolObtainReturn(benchmark::State& state) {
    engine::Runtime rt;
    engine::GameObject::Create("Pools")->AddComponent<Pooling::GenericPooler>();
    engine::Template t("Effect", [] {
        auto* go = engine::GameObject::Create("Effect");
        go->AddComponent<Effect>();
        return go;
    });
    // In play an element lives for frames before it goes back, so it has had its Start.
    Effect* warm = Pooling::PoolingExt::Pool<Effect>(&t, engine::Vector3{1, 2, 3});
    rt.Tick(1.0f / 60.0f);
    warm->Decommission();
    {
        AllocationCount count(state);
        for (auto _ : state) {
            Effect* e = Pooling::PoolingExt::Pool<Effect>(&t, engine::Vector3{1, 2, 3});
            e->Decommission();
        }
    }
}
BENCHMARK(BM_PoolObtainReturn);

}  // namespace
