#pragma once
// Loads content from a source: the game file, the levels it lists and the configs they name. It
// never throws and never half-loads: a level with any error is refused (it keeps its slot, empty,
// see LevelConfig::IsRefused) while the others load, a config with an error is refused together
// with every level that names it, and a game file with an error gives no game configuration. Every
// problem lands in the report with its file, JSON pointer and reason; unknown members are warnings.
//
// Configs are loaded once per loader, so every stage and level that names one shares the object.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "content/ConfigAsset.h"
#include "content/ConfigLibrary.h"
#include "content/ContentReport.h"
#include "content/ContentSource.h"
#include "content/GameConfig.h"
#include "content/LevelConfig.h"

namespace Configs {

// Bounds on what a source may hand us (a bundle is outside input).
struct ContentLimits {
    std::size_t MaxFileBytes = 1u << 20;
    std::size_t MaxTextureBytes = 16u << 20;
    std::size_t MaxLevels = 1000;
    std::size_t MaxPlayersPerKind = 64;
    std::size_t MaxStars = 64;
    std::size_t MaxStages = 64;
    std::size_t MaxPathPoints = 256;
    std::size_t MaxFieldColors = 256;
    std::size_t MaxPatterns = 64;
};

// A level or config name: 1 to 64 of A-Z a-z 0-9 '_' '-' '.', not starting with '.'; the file is
// "<folder>/<name>.json".
bool IsValidContentName(std::string_view name);

class ContentLoader {
public:
    explicit ContentLoader(const IContentSource& source, ContentLimits limits = {});

    // The game file with everything it names; null when the game file itself has an error.
    std::shared_ptr<const GameConfig> LoadGame();
    // One level by name; null (with the reasons in the report) when it is refused.
    std::shared_ptr<const LevelConfig> LoadLevel(std::string_view name);
    // One config by name, shared by every caller; null when it is missing or refused.
    std::shared_ptr<const ConfigAsset> LoadConfig(std::string_view name);
    // Every file of configs/, so that a broken config no level names is reported too.
    void LoadAllConfigs();
    // Every file of levels/; warns about the ones the game file does not list (call after LoadGame).
    void LoadAllLevels();

    const ContentReport& Report() const { return _report; }
    ContentReport& Report() { return _report; }
    // Every config loaded so far.
    std::shared_ptr<const ConfigLibrary> Library() const;
    const IContentSource& Source() const { return _source; }
    const ContentLimits& Limits() const { return _limits; }

private:
    struct CachedConfig {
        std::shared_ptr<const ConfigAsset> Asset;
        std::string Failure;  // why it is missing or refused
    };
    struct CachedLevel {
        std::shared_ptr<const LevelConfig> Level;
        std::string Failure;
    };
    friend class LevelReader;

    const CachedConfig& Config(std::string_view name);
    const CachedLevel& Level(std::string_view name);

    const IContentSource& _source;
    ContentLimits _limits;
    ContentReport _report;
    std::map<std::string, CachedConfig, std::less<>> _configs;
    std::map<std::string, CachedLevel, std::less<>> _levels;
    std::map<std::string, bool, std::less<>> _listedLevels;
};

struct LoadedContent {
    std::shared_ptr<const GameConfig> Game;  // null when the game file could not be used
    ContentReport Report;
};

LoadedContent LoadGameContent(const IContentSource& source, ContentLimits limits = {});
// The content shipped in the assets folder ("content/game.json" among the built-in resources).
LoadedContent LoadShippedContent();

}  // namespace Configs
