#pragma once
// A path through points, measured by arc length so that a tween can move along it at constant speed
// whatever the lengths of its segments. The Catmull-Rom curve is centripetal: with the uniform kind a
// very short segment next to a long one gets the long one's tangent and loops back on itself. A
// phantom point is mirrored beyond each end. Each segment is split into `resolution` pieces whose
// lengths come from Gauss-Legendre quadrature, and a point at a distance is found by Newton steps on
// the arc length inside its piece. Consecutive duplicate points are dropped.
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class TweenPath {
public:
    void Build(std::span<const Vector3> points, PathType type, int resolution = 10);
    void Clear();
    // Room for paths of up to `points` points at `resolution` pieces a segment, so that building one
    // in play does not allocate.
    void Reserve(size_t points, int resolution);

    float Length() const { return _length; }
    int PointCount() const { return static_cast<int>(_points.size()); }
    // Clamped to [0, Length()]; the ends are the first and last points exactly.
    Vector3 PointAtDistance(float distance) const;
    Vector3 PointAtPercentage(float t) const { return PointAtDistance(t * _length); }
    // Unit direction of travel at a distance (zero for a path of one point).
    Vector3 DirectionAtDistance(float distance) const;

private:
    void Locate(float distance, int& segment, float& u) const;
    Vector3 Evaluate(int segment, float u) const;
    Vector3 Derivative(int segment, float u) const;
    float ArcLength(int segment, float u0, float u1) const;

    PathType _type = PathType::Linear;
    int _resolution = 1;
    std::vector<Vector3> _points;
    std::vector<Vector3> _coeffs;    // per segment: a + b u + c u^2 + d u^3
    std::vector<float> _cumulative;  // arc length at each piece boundary: segments * resolution + 1
    float _length = 0.0f;
};

}  // namespace engine
