/*
 * Stateless helpers that take vectors and colours by value: the setters leave the caller's
 * variable alone, so the result must be assigned.
 */
#pragma once
// Copies of vectors and colours with one component replaced, approximate distances, empty texts.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace Utility {

class Extensions {
public:
    static engine::Vector2 SetX(engine::Vector2 v, float x) { return {x, v.y}; }
    static engine::Vector2 SetY(engine::Vector2 v, float y) { return {v.x, y}; }
    static engine::Vector3 SetX(engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static engine::Vector3 SetY(engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static engine::Vector3 SetZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    static engine::Color SetA(engine::Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

    // Squared distance below 0.0001 (a distance below 0.01).
    static constexpr float kApproximateSqrDistance = 0.0001f;
    // Squaring makes the order of the arguments irrelevant. 1.0 and 1.005 give 0.000025 and pass;
    // 1.0 and 1.02 give 0.0004 and do not.
    static bool DistanceApproximately(float a, float b) {
        return (a - b) * (a - b) < kApproximateSqrDistance;
    }
    static bool DistanceApproximately(engine::Vector2 a, engine::Vector2 b) {
        return (a - b).sqrMagnitude() < kApproximateSqrDistance;
    }
    static bool DistanceApproximately(engine::Vector3 a, engine::Vector3 b) {
        return (a - b).sqrMagnitude() < kApproximateSqrDistance;
    }

    // A literal nullptr converts equally well to both pointer types below, so without this
    // overload the call would be ambiguous.
    static bool IsNullOrEmpty(std::nullptr_t) { return true; }
    // The null test must come first, as the second test reads the first character.
    static bool IsNullOrEmpty(const char* text) { return !text || !*text; }
    static bool IsNullOrEmpty(const std::string* text) { return !text || text->empty(); }
    static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
};

}  // namespace Utility
