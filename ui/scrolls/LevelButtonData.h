#pragma once
// What one cell of the level map shows: the level's index in the configuration and its config.
#include <cstdint>
#include <memory>

#include "content/LevelConfig.h"

namespace UI::Scrolls {

struct LevelButtonData {
    int64_t LevelIndex = 0;
    std::shared_ptr<const Configs::LevelConfig> LevelConfig;
};

}  // namespace UI::Scrolls
