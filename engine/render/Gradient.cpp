/*
 * Sorts colour keys by time once, at construction, so Evaluate can walk them in order and blend
 * the two around t.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient(std::vector<GradientKey> keys) : _keys(std::move(keys)) {
    // Stable, so two inner keys at the same time keep their given order and make a hard step
    // between their colours.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
    if (_keys.empty()) return Color::white();
    if (t <= _keys.front().time) return _keys.front().color;
    if (t >= _keys.back().time) return _keys.back().color;
    for (size_t i = 1; i < _keys.size(); ++i) {
        const GradientKey& b = _keys[i];
        if (t <= b.time) {
            const GradientKey& a = _keys[i - 1];
            float span = b.time - a.time;
            // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25.
            float f = span > 0.0f ? (t - a.time) / span : 1.0f;
            return Color::Lerp(a.color, b.color, f);
        }
    }
    return _keys.back().color;
}

}  // namespace engine
