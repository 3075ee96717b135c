#pragma once

namespace Integration {

// Why a level ended, as the match reports it to the profile.
enum class TrackingLevelCompletedReason { Won = 0, MissedPass = 1, MissedScore = 2, OutOfTime = 3 };

}  // namespace Integration
