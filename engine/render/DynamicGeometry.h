#pragma once
// Geometry rebuilt every frame on the CPU (particles, trails, lines): positions in world space.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

struct DynamicVertex {
    Vector3 position;
    Vector2 uv;
    uint32_t color = 0xffffffffu;  // RGBA8, r in the lowest byte
};

inline uint32_t PackColor(Color c) {
    auto b = [](float f) { return static_cast<uint32_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

inline Color UnpackColor(uint32_t v) {
    return Color::FromBytes(static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                            static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24));
}

}  // namespace engine
