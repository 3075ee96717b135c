#pragma once
// Sizes of the pitch tiles in the pitch's own units (the pitch is scaled to the screen, about 0.75
// in portrait) and of the lines painted on them.
namespace Models::PitchLayout {

inline constexpr float kWidth = 100.0f;     // grass, across
inline constexpr float kTouchline = 30.0f;  // half the distance between the side lines
inline constexpr float kGoalTileLength = 40.0f;
inline constexpr float kCenterTileLength = 40.0f;
inline constexpr float kLoopingTileLength = 20.0f;
// One light and one dark mowing stripe.
inline constexpr float kStripePeriod = 20.0f;
inline constexpr float kLineWidth = 0.45f;
inline constexpr float kBoxHalfWidth = 21.0f;
inline constexpr float kBoxDepth = 17.0f;
inline constexpr float kGoalAreaHalfWidth = 13.0f;
inline constexpr float kGoalAreaDepth = 6.0f;
inline constexpr float kPenaltySpot = 12.0f;
inline constexpr float kArcRadius = 8.0f;
inline constexpr float kCenterCircleRadius = 9.0f;
inline constexpr float kCornerRadius = 1.6f;

// Where the pitch's first and last tiles are aimed, in pitch units (the template's values).
// With these, the halfway line falls within half a looping tile of the rearmost attacker in portrait,
// and two or three looping tiles run on behind it.
inline constexpr float kCenterTileDistanceFromBottomScreenEdge = 60.0f;
inline constexpr float kFieldEndDistanceFromCenterTile = 40.0f;

}  // namespace Models::PitchLayout
