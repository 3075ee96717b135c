#pragma once
// Key names of the per-level and achievement keys, built once and reused, so that completing a level
// or drawing the level map builds no strings after the first use of a level.
#include <cstdint>
#include <string>
#include <string_view>

namespace PlayerControl {

class PlayerProfileUtility {
public:
    static const std::string& CachedLevelTryCount(int64_t level);
    static const std::string& CachedScorePerLevel(int64_t level);
    static const std::string& CachedScorePerLevelWeekly(int64_t level);
    static const std::string& CachedStarsPerLevel(int64_t level);
    static const std::string& CachedAchievementSteps(const std::string& achievementId);

    struct State;
};

}  // namespace PlayerControl
