#pragma once
// The match flow under test: the game harness on the shipped levels (loaded once for the whole
// run), copies of levels to change, and searches for tap moments with a given result.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "content/ContentLoader.h"
#include "engine/core/Runtime.h"
#include "match/GameManager.h"
#include "scenes/harness/GameHarness.h"
#include "tools/LevelsSolve.h"

namespace flow {

using Result = Scenes::LevelOutcome::Result;
using Kind = Scenes::HarnessEvent::Kind;

inline const std::shared_ptr<const Configs::GameConfig>& Shipped() {
    static const std::shared_ptr<const Configs::GameConfig> config = Configs::LoadShippedContent().Game;
    return config;
}

// A level of the pack to change before playing it.
inline std::shared_ptr<Configs::LevelConfig> LevelCopy(int index) {
    return std::make_shared<Configs::LevelConfig>(*Shipped()->Levels.at(static_cast<size_t>(index)));
}

// The first level of the pack with a defender, and the first with `n` passing stages.
inline int FirstLevelWithDefender() {
    for (size_t i = 0; i < Shipped()->Levels.size(); ++i)
        if (!Shipped()->Levels[i]->Defenders.empty()) return static_cast<int>(i);
    return -1;
}

struct Game {
    Scenes::GameHarness harness;
    GM::GameManager* gm = nullptr;

    Game() : harness(Options()) {
        EXPECT_TRUE(harness.Boot()) << harness.Error();
        gm = harness.Game();
    }
    static Scenes::HarnessOptions Options() {
        Scenes::HarnessOptions o;
        o.Config = Shipped();
        return o;
    }
    bool Start(int index) { return harness.StartLevel(index); }
    bool Start(std::shared_ptr<const Configs::LevelConfig> level, std::int64_t index = 0) {
        return harness.StartLevel(std::move(level), index);
    }
    void Seconds(float s) { harness.Step(static_cast<int>(s / harness.FixedStep() + 0.5f)); }
    int Count(Kind kind) const {
        int n = 0;
        for (const auto& e : harness.Events())
            n += e.Type == kind;
        return n;
    }
    const Scenes::HarnessEvent* Last(Kind kind) const {
        const Scenes::HarnessEvent* found = nullptr;
        for (const auto& e : harness.Events())
            if (e.Type == kind) found = &e;
        return found;
    }
    // Plays `level` with `taps` until it ends (or `seconds` pass).
    Result Play(int level, std::vector<float> taps, float seconds = 40.0f) {
        if (!Start(level)) return Result::Running;
        harness.PlanTaps(std::move(taps));
        harness.RunUntilOutcome(seconds);
        return harness.Outcome().Outcome;
    }
};

// A winning line of play for a level of the pack as it stands now, found by the solver (once per
// test process), so that a retuned level changes the taps, not the tests.
inline const std::vector<float>& WinningTaps(int level) {
    static std::map<int, std::vector<float>> found;
    auto it = found.find(level);
    if (it == found.end()) {
        Tools::SolveOptions options;
        options.Horizon = 2.0f;
        const Tools::LevelSolution s = Tools::SolveLevel(Shipped(), level, options);
        EXPECT_TRUE(s.Winnable) << "level " << level + 1 << " has no winning line: " << s.Error;
        it = found.emplace(level, s.Taps).first;
    }
    return it->second;
}
// The tap of that line that makes the level's first pass.
inline float FirstPassTap(int level) {
    const std::vector<float>& taps = WinningTaps(level);
    return taps.empty() ? 0.5f : taps.front();
}

// The first tap moment (whole frames from `from`) after `taps` that ends the level with `wanted`,
// each tried in a game of its own, as the solver does.
inline std::optional<float> FindTap(int level, const std::vector<float>& taps, Result wanted,
                                    float from = 0.0f, float to = 3.0f) {
    const float dt = 1.0f / 60.0f;
    for (float t = from; t <= to; t += dt) {
        engine::Runtime rt;
        Game g;
        std::vector<float> all = taps;
        all.push_back(t);
        if (g.Play(level, all) == wanted) return t;
    }
    return std::nullopt;
}

}  // namespace flow
