#pragma once
// Hours of play in one process: the harness plays laps of levels back to back (wins, each kind of
// loss, restarts, level changes, delivered configurations swapped in and out) and measures, after
// each lap, what a leak would make grow: the live engine objects, the elements of every pool and
// the heap in use. The soak test and the long benchmark both drive it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/BundleAssets.h"
#include "scenes/harness/GameHarness.h"

namespace Tools {

struct SoakFigures {
    int Levels = 0;  // levels played so far
    std::size_t LiveObjects = 0;
    std::size_t PoolElements = 0;  // in use and waiting, over every pool of both poolers
    std::size_t Pools = 0;
    std::size_t HeapInUse = 0;  // bytes the allocator has handed out and not had back
    std::string PoolSizes;      // "template:elements ..." for reading a growth
};

// Winning lines of play, by 1-based level number, as `pitchdash-levels solve --lines` writes them.
std::map<int, std::vector<float>> ReadSolvedLines(const std::filesystem::path& file);
// The file of the shipped pack, kept beside the level tools.
std::filesystem::path ShippedSolvedLinesPath();

std::size_t HeapInUse();

class Soak {
public:
    explicit Soak(std::uint64_t seed = 1);
    ~Soak();
    // Boots the game in the current runtime and packs the shipped content into the two bundles the
    // laps swap. False, with the reason in Error(), when something is missing.
    bool Boot();
    const std::string& Error() const { return _error; }

    // One lap: 20 levels played.
    void PlayLap();
    SoakFigures Measure() const;
    int LevelsPlayed() const { return _played; }
    // How the levels played so far ended, by result.
    const std::map<Scenes::LevelOutcome::Result, int>& Results() const { return _results; }
    int Restarts() const { return _restarts; }
    int BundleSwaps() const { return _swaps; }

private:
    void Play(const std::shared_ptr<const Configs::LevelConfig>& level, int index,
              const std::vector<float>& taps);
    void Settle();

    std::uint64_t _seed;
    std::string _error;
    std::unique_ptr<Scenes::GameHarness> _harness;
    std::map<int, std::vector<float>> _lines;
    AssetBundles::BundleAssetsPtr _bundles[2];
    std::shared_ptr<const Configs::LevelConfig> _wide;  // the first level, its shot wide of the goal
    int _played = 0, _restarts = 0, _swaps = 0, _lap = 0;
    std::map<Scenes::LevelOutcome::Result, int> _results;
};

}  // namespace Tools
