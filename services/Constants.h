/*
 * Holds shared compile-time numbers; the squared tolerance 0.0001 means 0.01 in distance.
 */
#pragma once

namespace RuntimeSettings {

struct Constants {
    static constexpr float DistancePrecisionSqr = 0.0001f;
    static constexpr float BallGroundPosY = 0.7f;
};

}  // namespace RuntimeSettings
