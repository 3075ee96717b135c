/*
 * Plays a fixed programme of levels through one GameHarness, lap after lap, and reads off object,
 * pool and heap figures. Boot has to succeed before PlayLap or Measure is called, since both use
 * the harness it creates, and a lap also needs the tap lines, the two bundles and the wide level.
 * The counters run on across laps, and _lap chooses both the bundle and how late the mistimed taps
 * are. Measure changes nothing, so it can be called after any lap.
 */
#include "tools/Soak.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "content/ContentBundles.h"
#include "content/ContentLoader.h"
#include "content/ContentSource.h"
#include "content/LevelConfigLoader.h"
#include "engine/core/Runtime.h"
#include "framework/AutoPooler.h"
#include "framework/GenericPooler.h"
#include "match/GameManager.h"

namespace Tools {

using Result = Scenes::LevelOutcome::Result;

std::map<int, std::vector<float>> ReadSolvedLines(const std::filesystem::path& file) {
    std::map<int, std::vector<float>> lines;
    std::ifstream in(file);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream row(text);
        // Keeps "." as the decimal point whatever the global locale is; with a comma locale, 1.2
        // would be read as 1.
        row.imbue(std::locale::classic());
        int level = 0;
        if (!(row >> level) || level < 1) continue;
        std::vector<float> taps;
        float t = 0;
        while (row >> t)
            taps.push_back(t);
        lines[level] = std::move(taps);
    }
    return lines;
}

std::filesystem::path ShippedSolvedLinesPath() {
    // Beside the content: the source tree's tools/levelgen.
    auto content = Configs::FindShippedContentDirectory();
    if (!content) return {};
    // Goes up two folders from the content, so content at /src/assets/content leads to
    // /src/tools/levelgen/solved-lines.txt.
    return content->parent_path().parent_path() / "tools" / "levelgen" / "solved-lines.txt";
}

std::size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    // Large blocks that malloc maps separately are counted in hblkhd and not in uordblks, so a
    // leak of big buffers would be missed without the sum.
    return m.uordblks + m.hblkhd;
}

Soak::Soak(std::uint64_t seed) : _seed(seed) {}
Soak::~Soak() = default;

bool Soak::Boot() {
    _lines = ReadSolvedLines(ShippedSolvedLinesPath());
    // Checked up front because PlayLap looks lines up with operator[], which hands back an empty
    // line for an absent level instead of failing.
    for (int level : {1, 2, 3, 4, 5, 6, 7, 8, 11, 15})
        if (!_lines.count(level)) {
            _error = "no solved line for level " + std::to_string(level) + " in " +
                     ShippedSolvedLinesPath().string();
            return false;
        }
    auto dir = Configs::FindShippedContentDirectory();
    if (!dir) {
        _error = "the shipped content is not found";
        return false;
    }
    Configs::DirectoryContentSource source(*dir);
    // Both bundles hold the same content under different names, so a swap exercises the exchange
    // of configurations while the solved lines stay valid.
    for (int i = 0; i < 2; ++i) {
        Configs::ContentReport report;
        auto bytes = AssetBundles::PackContent(source, {i == 0 ? "soak-a" : "soak-b"}, report);
        if (!bytes) {
            _error = "the content cannot be packed: " + bytes.Error;
            return false;
        }
        auto bundle = AssetBundles::LoadGameConfigBundleFromMemory(bytes.Value, i == 0 ? "soak-a" : "soak-b");
        if (!bundle) {
            _error = "the bundle cannot be read: " + bundle.Error;
            return false;
        }
        _bundles[i] = bundle.Value;
    }
    // A missed shot every time: the first level with its shooter facing well wide of the goal.
    {
        // A copy, so that turning the shooter does not alter the level inside the bundle, which
        // laps also play as a win.
        auto level = std::make_shared<Configs::LevelConfig>(*_bundles[0]->GameConfig()->Levels.at(0));
        const auto& shot = *level->ShotOnGoalStageData;
        if (level->GoalKeeper && !level->Attackers.empty()) {
            for (auto& a : level->Attackers)
                if (a.FootballerInfo.GUID == shot.ShootingAttackerGUID) {
                    const engine::Vector3 from = a.TransformInfo.Position;
                    const engine::Vector3 to =
                        level->GoalKeeper->TransformInfo.Position + engine::Vector3{14, 0, 0};
                    // Yaw is measured from +z towards +x, hence atan2(x, z), and 57.29578 turns
                    // radians into degrees. A shooter at (0, 0, 50) with the keeper at (0, 0, 64)
                    // aims at (14, 0, 64), which is atan2(14, 14), or 45 degrees.
                    const float yaw = std::atan2(to.x - from.x, to.z - from.z) * 57.29578f;
                    a.TransformInfo.Rotation = engine::Quaternion::Euler(0, yaw, 0);
                }
        }
        _wide = level;
    }
    Scenes::HarnessOptions options;
    options.Seed = _seed;
    _harness = std::make_unique<Scenes::GameHarness>(options);
    if (!_harness->Boot()) {
        _error = _harness->Error();
        return false;
    }
    return true;
}

// Counts the level as played even when it does not start; that case is filed under Running. The 15
// seconds on top of the level's duration let its own clock run out first, so a loss on time is
// seen as an outcome and not cut off.
void Soak::Play(const std::shared_ptr<const Configs::LevelConfig>& level, int index,
                const std::vector<float>& taps) {
    ++_played;
    if (!_harness->StartLevel(level, index)) {
        ++_results[Result::Running];
        return;
    }
    _harness->PlanTaps(taps);
    _harness->RunUntilOutcome(level->LevelDuration + 15.0f);
    ++_results[_harness->Outcome().Outcome];
    if (std::getenv("PD_SOAK_TRACE"))
        std::fprintf(stderr, "level %d: %s after %d stages\n", index + 1,
                     Scenes::ToString(_harness->Outcome().Outcome), _harness->Outcome().StagesWon);
}

void Soak::Settle() {
    _harness->GoToMainMenu();
    _harness->Step(30);
}

void Soak::PlayLap() {
    Scenes::GameHarness& h = *_harness;
    // A delivered configuration is taken at the menu: every lap swaps to the other bundle.
    Settle();
    Integration::LevelConfigLoader::OnGameConfigBundleReceived(_bundles[_lap % 2]);
    ++_swaps;
    h.Step(5);
    // Takes the running game's configuration if there is one, otherwise the harness's. Holding the
    // shared pointer keeps these levels alive for the whole lap.
    const std::shared_ptr<const Configs::GameConfig> config =
        h.Game() && h.Game()->GameConfig() ? h.Game()->GameConfig() : h.Config();
    auto level = [&](int number) { return config->Levels[static_cast<size_t>(number - 1)]; };
    auto line = [&](int number) { return _lines[number]; };
    // Works on a copy and moves one tap only; the others keep their times. A tap index past the
    // end returns the line unchanged.
    auto shifted = [&](int number, size_t tap, float by) {
        std::vector<float> taps = _lines[number];
        if (tap < taps.size()) taps[tap] += by;
        return taps;
    };

    // Wins.
    for (int n : {1, 2, 3, 5, 6, 7, 8, 11, 15})
        Play(level(n), n - 1, line(n));
    // Straight on to the next level, as the win screen's button does.
    Play(level(4), 3, line(4));
    // The game starts level 5 itself here, so Play cannot be used and its counting is repeated by
    // hand.
    GM::GameManager::LoadNextLevel();
    h.PlanTaps(line(5));
    ++_played;
    h.RunUntilOutcome(level(5)->LevelDuration + 15.0f);
    ++_results[h.Outcome().Outcome];
    // Missed passes: a first pass released in the gap of a narrow ring, a shot into a moving keeper.
    Play(level(20), 19, shifted(20, 0, 0.35f + 0.05f * static_cast<float>(_lap % 3)));
    Play(level(8), 7, shifted(8, 0, 0.6f));
    // Runs from 0 to 1.05 over eight laps, so the shots meet the keeper at different points of its
    // movement. On lap 3 it is 0.45, which makes the fourth tap of level 5 late by 0.65 seconds.
    const float drift = 0.15f * static_cast<float>(_lap % 8);
    Play(level(5), 4, shifted(5, 3, 0.2f + drift));
    Play(level(6), 5, shifted(6, 3, 0.5f + drift));
    Play(_wide, 0, line(1));
    // Out of time: the pass made, the shot never taken.
    Play(level(1), 0, {line(1).front()});
    // Restarts: part of a level played, then again from its start.
    for (int n : {2, 7}) {
        // Counted as one level played although it is begun twice. The taps are planned anew after
        // the restart, since the first plan has been partly used up by then.
        ++_played;
        ++_restarts;
        if (h.StartLevel(level(n), n - 1)) {
            h.PlanTaps(line(n));
            h.Step(150);
            if (h.Game()) h.Game()->Restart();
            h.Step(1);
            h.PlanTaps(line(n));
            h.RunUntilOutcome(level(n)->LevelDuration + 15.0f);
        }
        ++_results[h.Outcome().Outcome];
    }
    // Left for the menu halfway, and another level chosen.
    ++_played;
    if (h.StartLevel(level(3), 2)) {
        h.PlanTaps(line(3));
        h.Step(100);
        // Read before going to the menu, so the result recorded is that of the level as it was
        // abandoned.
        ++_results[h.Outcome().Outcome];
        h.GoToMainMenu();
        h.Step(3);
    }
    ++_lap;
}

SoakFigures Soak::Measure() const {
    SoakFigures f;
    f.Levels = _played;
    f.LiveObjects = engine::Runtime::Current().liveObjectCount();
    const Scenes::MatchScene& scene = _harness->Scene();
    const Pooling::GenericPooler* poolers[] = {scene.Pooler, scene.AutoPooler};
    for (const Pooling::GenericPooler* pooler : poolers) {
        if (!pooler) continue;
        for (const Pooling::GenericPool* pool : pooler->Pools()) {
            ++f.Pools;
            // Adding the waiting elements to those in use makes the figure independent of how many
            // happen to be out at this moment; it rises only when a pool has gained elements.
            const std::size_t n =
                pool->InUseElements.size() + static_cast<std::size_t>(pool->AvailableElementsCount());
            f.PoolElements += n;
            f.PoolSizes += (f.PoolSizes.empty() ? "" : " ") +
                           (pool->PoolTemplate() ? pool->PoolTemplate()->name() : std::string("?")) + ":" +
                           std::to_string(n);
        }
    }
    f.HeapInUse = HeapInUse();
    return f;
}

}  // namespace Tools
