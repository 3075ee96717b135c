// From the main menu to the first frame of a level, the move into it excluded: what the game does
// between the end of the fade to opaque and the first frame of play (the state change, the level
// built from its pools, the HUD reset and that first frame), in CPU time of this thread.
#include <benchmark/benchmark.h>

#include <time.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "scenes/harness/GameHarness.h"
#include "ui/GameUIManager.h"

namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The level entered from the menu; the game is back on the menu afterwards.
double EnterLevel(Scenes::GameHarness& h, int level) {
    UI::GameUIManager* ui = h.Interface();
    const auto& levels = ui->MainMenuLevels();
    const double start = ThreadCpuSeconds();
    ui->OnToLevelTransitionComplete(levels[static_cast<size_t>(level)], level);
    h.Step(1);
    const double spent = ThreadCpuSeconds() - start;
    ui->MainMenuButtonClicked();
    h.Step(2);
    return spent;
}

// A game that has been running: the menu shown, level 5 played once before.
void BM_MenuToLevelFirstFrameWarm(benchmark::State& state) {
    engine::Runtime rt;
    Scenes::GameHarness h;
    if (!h.Boot()) {
        state.SkipWithError("boot failed");
        return;
    }
    EnterLevel(h, 4);
    for (auto _ : state)
        state.SetIterationTime(EnterLevel(h, 4));
}
BENCHMARK(BM_MenuToLevelFirstFrameWarm)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// The first level entered after the game started.
void BM_MenuToLevelFirstFrameFirstPlay(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = std::make_unique<engine::Runtime>();
        auto h = std::make_unique<Scenes::GameHarness>();
        const bool ok = h->Boot();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("boot failed");
            return;
        }
        state.SetIterationTime(EnterLevel(*h, 4));
        state.PauseTiming();
        h.reset();
        rt.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuToLevelFirstFrameFirstPlay)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
