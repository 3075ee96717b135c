#pragma once
// What a won level hands the reward screen.
#include <cstdint>

namespace GM {

struct LevelCompleteData {
    std::int64_t LevelNumber = 0;  // the level index
    int StarsAmount = 0;
    std::int64_t LevelReward = 0;
    bool IsGlobalRecord = false;
    bool IsEarlierMaxStars = false;
};

}  // namespace GM
