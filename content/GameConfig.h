#pragma once
// The whole game's content: the levels in order (a level's index here is its level index
// everywhere) and a few global constants. Shared read-only (std::shared_ptr<const GameConfig>).
#include <memory>
#include <string>
#include <vector>

#include "content/BallConfig.h"
#include "content/CameraConfig.h"
#include "content/ConfigLibrary.h"
#include "content/FieldPatternListData.h"
#include "content/LevelConfig.h"
#include "engine/core/Math.h"

namespace Configs {

class GameConfig {
public:
    std::vector<std::shared_ptr<const LevelConfig>> Levels;
    float LevelCompleteDelay = 2.0f;
    float AdditionalTimePercentAfterContinueAfterTimeEnd = 0.25f;
    float ComparisionTimePercentAfterFoul = 0.25f;
    float AdditionalTimePercentAfterContinueAfterFoul = 0.1f;

    const std::vector<engine::Color>& FieldColors() const { return _fieldColors; }
    const std::shared_ptr<const FieldPatternListData>& ServerOnlyPatterns() const {
        return _serverOnlyPatterns;
    }
    void SetFieldColors(std::vector<engine::Color> colors) { _fieldColors = std::move(colors); }
    void SetServerOnlyPatterns(std::shared_ptr<const FieldPatternListData> patterns) {
        _serverOnlyPatterns = std::move(patterns);
    }

    // Ours: the label of this content (a bundle's version), the ball and camera tuning it names,
    // and every config loaded with it.
    std::string ContentVersion;
    std::shared_ptr<const Configs::BallConfig> BallConfig;
    std::shared_ptr<const Configs::CameraConfig> CameraConfig;
    std::shared_ptr<const ConfigLibrary> Library;

private:
    std::vector<engine::Color> _fieldColors;
    std::shared_ptr<const FieldPatternListData> _serverOnlyPatterns;
};

}  // namespace Configs
