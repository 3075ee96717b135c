#pragma once
#include <cstdint>

namespace engine {

// How a looping tween starts its next loop: again from the start, back from the end, or from where
// the last loop ended (each loop adds the change once more).
enum class LoopType : uint8_t { Restart = 0, Yoyo, Incremental };

// Fast turns the shortest way to the end rotation (never more than 180 degrees); FastBeyond360 goes
// from the start's Euler angles to the end's as given, so (0, 720, 0) turns twice.
enum class RotateMode : uint8_t { Fast = 0, FastBeyond360 };

// Straight segments between the points, or a Catmull-Rom curve through them.
enum class PathType : uint8_t { Linear = 0, CatmullRom };

}  // namespace engine
