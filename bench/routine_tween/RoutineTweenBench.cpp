// Cost of a frame full of routines and of tweens, of making a pooled tween, and of placing a point on
// a Catmull-Rom path by distance.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Routines.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Each benchmark builds its own runtime or path, then times one small operation: a tick with many
// live routines, a tick with many live tweens, making and completing a tween, or looking up a
// point on a path. The empty component exists only to own the routines.
struct Owner : Component {};

// Counts once per resume and then waits a frame, so it never ends and the load stays constant. The
// counter is held by reference and must outlive the ticks.
Routine Endless(int& n) {
    while (true) {
        ++n;
        co_await NextFrame{};
    }
}

void BM_FrameOfRoutines(benchmark::State& state) {
    Runtime rt;
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    int n = 0;
    for (int i = 0; i < state.range(0); ++i)
        Routines::Start(owner, Endless(n));
    // One tick before timing keeps the first-frame work out of the loop.
    rt.Tick(0.016f);
    for (auto _ : state)
        rt.Tick(0.016f);
    benchmark::DoNotOptimize(n);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfRoutines)->Arg(100)->Arg(1000);

void BM_FrameOfTweens(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < state.range(0); ++i) {
        Transform* t = GameObject::Create("t")->transform();
        // Endless back-and-forth loops keep the tweens alive however many frames the benchmark
        // runs.
        Tweens::Move(t, {1, 2, 3}, 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    }
    rt.Tick(0.016f);
    for (auto _ : state)
        rt.Tick(0.016f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfTweens)->Arg(100)->Arg(1000);

void BM_MakeAndCompleteTween(benchmark::State& state) {
    Runtime rt;
    Transform* t = GameObject::Create("t")->transform();
    for (auto _ : state) {
        TweenHandle h = Tweens::Move(t, {1, 0, 0}, 0.5f);
        h.Complete();
    }
}
BENCHMARK(BM_MakeAndCompleteTween);

void BM_CatmullRomPointAtDistance(benchmark::State& state) {
    std::vector<Vector3> pts;
    // z grows as the square of the index, so gaps between points widen from 1 to 17 and equal
    // distances do not match equal shares of a segment.
    for (int i = 0; i < 10; ++i)
        pts.push_back({static_cast<float>(i % 3), 0.0f, static_cast<float>(i * i)});
    TweenPath path;
    path.Build(pts, PathType::CatmullRom, 10);
    float d = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.PointAtDistance(d));
        d += 0.37f;
        // Starts over at the end, so the lookup is only given distances within the path.
        if (d > path.Length()) d = 0.0f;
    }
}
BENCHMARK(BM_CatmullRomPointAtDistance);

}  // namespace
