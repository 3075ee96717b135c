/*
 * Builds the key strings for levels and achievements on first request and hands out references to
 * the stored copies from then on. The level methods each pair one lookup table with one prefix and
 * leave the work to Cached, while the achievement method follows the same steps with a string id.
 * The tables and a scratch string sit in a State taken from the current engine runtime, so a
 * returned reference must not outlive that State.
 */
#include "profile/PlayerProfileUtility.h"

#include <unordered_map>

#include "engine/core/Runtime.h"
#include "profile/PlayerProfileData.h"

namespace PlayerControl {

struct PlayerProfileUtility::State {
    std::unordered_map<int64_t, std::string> LevelRetryCountLookup;
    std::unordered_map<int64_t, std::string> ScorePerLevelLookup;
    std::unordered_map<int64_t, std::string> ScorePerLevelWeeklyLookup;
    std::unordered_map<int64_t, std::string> StarsPerLevelLookup;
    std::unordered_map<std::string, std::string> AchievementStepsLookup;
    std::string SB;
};

namespace {

PlayerProfileUtility::State& S() {
    return engine::Runtime::Current().State<PlayerProfileUtility::State>();
}

// Values of an unordered_map keep their address, so the references handed out stay valid.
const std::string& Cached(std::unordered_map<int64_t, std::string>& lookup, const char* prefix,
                          int64_t level) {
    auto it = lookup.find(level);
    if (it != lookup.end()) return it->second;
    // The scratch string keeps its capacity between calls. Level 12 with the prefix "spl_" gives
    // "spl_12"; emplace stores a copy, so the next call may overwrite the buffer.
    std::string& sb = S().SB;
    sb.assign(prefix);
    sb += std::to_string(level);
    return lookup.emplace(level, sb).first->second;
}

}  // namespace

const std::string& PlayerProfileUtility::CachedLevelTryCount(int64_t level) {
    return Cached(S().LevelRetryCountLookup, PlayerProfileData::LevelTryCount, level);
}
const std::string& PlayerProfileUtility::CachedScorePerLevel(int64_t level) {
    return Cached(S().ScorePerLevelLookup, PlayerProfileData::LevelScoreCount, level);
}
const std::string& PlayerProfileUtility::CachedScorePerLevelWeekly(int64_t level) {
    return Cached(S().ScorePerLevelWeeklyLookup, PlayerProfileData::LevelScoreCountWeekly, level);
}
const std::string& PlayerProfileUtility::CachedStarsPerLevel(int64_t level) {
    return Cached(S().StarsPerLevelLookup, PlayerProfileData::StarsPerLevel, level);
}
// Ids are not checked against a list: each new one adds an entry, and an empty id yields the bare
// prefix.
const std::string& PlayerProfileUtility::CachedAchievementSteps(const std::string& achievementId) {
    auto& lookup = S().AchievementStepsLookup;
    auto it = lookup.find(achievementId);
    if (it != lookup.end()) return it->second;
    std::string& sb = S().SB;
    sb.assign(PlayerProfileData::AchievementSteps);
    sb += achievementId;
    return lookup.emplace(achievementId, sb).first->second;
}

}  // namespace PlayerControl
