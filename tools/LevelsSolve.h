#pragma once
// pitchdash-levels solve [DIR] [--horizon S] [--jobs N] [--level N] [--seed S] [--lines FILE]: plays every
// level of the content in DIR (default: the shipped content) headless, trying each frame in turn as the tap
// moment of each stage, and reports whether the level can be won, the share of winning tap moments
// per stage over the first S seconds after the stage begins (the timing window), the most stars a
// winning line of play collects, and whether the windows narrow along the pack by blocks of ten
// levels. --lines writes each winning line of play (level number, then its taps in seconds).
// Exit codes: 0 every level can be won with no window under two frames, 1 otherwise or when the
// content has errors, 2 usage.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "content/GameConfig.h"

namespace Tools {

struct SolveOptions {
    float Horizon = 3.0f;  // seconds of tap moments tried per stage
    std::uint64_t Seed = 1;
    int Jobs = 0;       // worker processes; 0: one per core
    int OnlyLevel = 0;  // 1-based; 0: every level
    // Played once in each game before the level is started for real, as a player who retries a
    // level they just played: pools and the runtime then hold what that play left.
    std::vector<float> WarmupTaps;
    bool Replay = false;  // every candidate in a new game instead of a forked one (slow; for checking)
};

struct StageSolution {
    int Candidates = 0;  // tap moments tried
    int Winning = 0;     // of them, how many won the stage
    float Share() const {
        return Candidates > 0 ? static_cast<float>(Winning) / static_cast<float>(Candidates) : 0.0f;
    }
    float ChosenTap = -1.0f;  // level time of the tap kept for the line of play, -1 when none wins
};

struct LevelSolution {
    int Index = 0;  // 0-based
    std::string Name;
    bool Winnable = false;
    std::vector<StageSolution> Stages;  // passing stages, then the shot
    int Stars = 0;                      // stars of the winning line found
    int Score = 0;
    float TimeLeft = 0.0f;
    std::vector<float> Taps;  // the winning line of play
    std::string Error;
    // The stages' windows summed up: their mean, and the narrowest.
    float MeanShare() const;
    float MinShare() const;
};

// Solves one level of `config` (0-based index) in the current runtime.
LevelSolution SolveLevel(const std::shared_ptr<const Configs::GameConfig>& config, int levelIndex,
                         const SolveOptions& options);

int RunSolve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Tools
