#pragma once
// Per-player records of a level. A live player is handed the level's record itself, not a copy: keep
// it through a shared pointer that aliases the level (std::shared_ptr(level, &data.FootballerInfo)).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Footballers {

// Written for a missing player by the conversions to stored form; links and checks treat it like "".
inline constexpr std::string_view kUnknownGuid = "unknown";

// An empty or "unknown" GUID names no player.
inline bool IsMissingGuid(std::string_view guid) {
    return guid.empty() || guid == kUnknownGuid;
}

struct FootballerInfo {
    std::string GUID;

    // The first 5 characters (code points, so a multi-byte character is never cut), or all of it.
    std::string ShortGUID() const;
};

struct AttackerInfo {
    // Carried for the editor; the zone sizes come from the stage's receiving config.
    float SectorAngle = 30.0f;
};

struct DefenderInfo {
    std::vector<engine::Vector3> PathPoints;
};

struct GoalKeeperInfo {};

}  // namespace Footballers
