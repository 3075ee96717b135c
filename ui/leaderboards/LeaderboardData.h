#pragma once
// One ranking entry and a list of them, as the backend hands them over.
#include <cstdint>
#include <string>
#include <vector>

namespace UI::Leaderboards {

enum class LeaderboardSelection : int { Global = 0, Weekly = 1 };

struct LeaderboardData {
    std::string playerId;
    std::string teamName;
    std::string avatarId;  // the upload id of the player's avatar image
    std::int64_t points = 0;
    std::int64_t rank = 0;  // 1-based
};

struct LeaderboardEntryData {
    std::vector<LeaderboardData> all;
};

}  // namespace UI::Leaderboards
