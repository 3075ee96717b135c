#pragma once
// Sizes the match templates are built with. The level layouts and their checks assume them: a
// player stops a ball that comes within kPlayerReach of him, and the goal mouth is
// 2 * kGoalMouthHalfWidth wide, centred on the goal's position.
#include "engine/core/Math.h"

namespace Scenes::MatchGeometry {

inline constexpr float kBallRadius = 0.7f;
// Player trigger: a capsule around the body. With the ball's radius the contact comes at
// kPlayerReach from the player's axis, before the ball-receiving point (kBallPlace's distance).
inline constexpr float kPlayerTriggerRadius = 1.3f;
inline constexpr float kPlayerHeight = 4.0f;
inline constexpr float kPlayerReach = kPlayerTriggerRadius + kBallRadius;
inline constexpr engine::Vector3 kBallPlace{0.0f, 0.7f, 1.5f};

// Ring: a 100-unit canvas square scaled down ten times, so a star on it at 50 units lies 5 units
// from the receiver.
inline constexpr float kRingCanvasSize = 100.0f;
inline constexpr float kRingScale = 0.1f;
inline constexpr float kRingHeight = 0.05f;

inline constexpr float kStarTriggerRadius = 1.2f;

inline constexpr float kGoalMouthHalfWidth = 7.0f;
inline constexpr float kGoalHeight = 5.0f;
inline constexpr float kGoalDepth = 4.0f;
inline constexpr float kPostRadius = 0.3f;

}  // namespace Scenes::MatchGeometry
