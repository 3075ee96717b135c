#pragma once
// A colour (with alpha) over 0..1: keys blended linearly, clamped outside them.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct GradientKey {
    float time = 0.0f;
    Color color = Color::white();
};

class Gradient {
public:
    Gradient() = default;
    explicit Gradient(std::vector<GradientKey> keys);
    static Gradient Constant(Color c) { return Gradient({{0.0f, c}}); }
    static Gradient TwoColors(Color from, Color to) { return Gradient({{0.0f, from}, {1.0f, to}}); }

    // No keys: white.
    Color Evaluate(float t) const;
    const std::vector<GradientKey>& keys() const { return _keys; }

private:
    std::vector<GradientKey> _keys;  // sorted by time
};

}  // namespace engine
