#pragma once
// An authored float curve: keys with in and out tangents, cubic Hermite between keys (tangents are
// slopes per unit time, so they are scaled by the key interval), clamped outside the keys.
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // An empty curve evaluates to 0; one key to its value.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }
    void AddKey(Keyframe k);

private:
    std::vector<Keyframe> _keys;  // sorted by time
};

}  // namespace engine
