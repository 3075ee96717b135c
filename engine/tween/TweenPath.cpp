/*
 * Turns a list of points into straight or cubic segments that can be sampled by distance travelled
 * instead of by curve parameter. Build has to run first: it fills the coefficients of each segment
 * and a running table of arc lengths, and the distance queries read both. A query finds its piece
 * of the table by binary search, solves for the segment's own parameter u, from 0 to 1, and then
 * evaluates the polynomial or its derivative there.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// 5-point Gauss-Legendre on [-1, 1].
constexpr double kNodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                              0.9061798459386640};
// Each weight belongs to the node at the same index. They sum to 2, the width of [-1, 1], so
// ArcLength scales by half the width of its interval.
constexpr double kWeights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                0.2369268850561891, 0.2369268850561891};
}  // namespace

void TweenPath::Clear() {
    _points.clear();
    _coeffs.clear();
    _cumulative.clear();
    _length = 0.0f;
}

// For 4 points at resolution 10 this makes room for 12 coefficients and 31 table entries, the
// extra one being the leading 0.
void TweenPath::Reserve(size_t points, int resolution) {
    const size_t segments = points > 0 ? points - 1 : 0;
    _points.reserve(points);
    _coeffs.reserve(segments * 4);
    _cumulative.reserve(segments * static_cast<size_t>(std::max(1, resolution)) + 1);
}

void TweenPath::Build(std::span<const Vector3> points, PathType type, int resolution) {
    Clear();
    _type = type;
    _resolution = type == PathType::Linear ? 1 : std::max(1, resolution);
    for (const Vector3& p : points) {
        // A repeated point would make a zero-length segment with no direction.
        if (!_points.empty() && Vector3::SqrDistance(_points.back(), p) < 1e-12f) continue;
        _points.push_back(p);
    }
    int n = static_cast<int>(_points.size());
    for (int s = 0; s + 1 < n; ++s) {
        Vector3 p1 = _points[s], p2 = _points[s + 1];
        Vector3 b = p2 - p1, c, d;
        if (_type == PathType::CatmullRom) {
            // An end segment lacks an outer neighbour, so its other point is mirrored: p1 = 0 and
            // p2 = 1 give p0 = -1. That keeps d01 above zero for the divisions below.
            Vector3 p0 = s > 0 ? _points[s - 1] : p1 * 2.0f - p2;
            Vector3 p3 = s + 2 < n ? _points[s + 2] : p2 * 2.0f - p1;
            // Knot spacing by the square root of the chord length.
            float d01 = std::sqrt(Vector3::Distance(p0, p1)), d12 = std::sqrt(Vector3::Distance(p1, p2));
            float d23 = std::sqrt(Vector3::Distance(p2, p3));
            // The factor d12 rescales the tangents from knot spacing to u in 0..1. Adjoining
            // segments agree on direction at a shared point, but not necessarily on speed in u.
            Vector3 m1 = ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12) * d12;
            Vector3 m2 = ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23) * d12;
            b = m1;
            c = p1 * -3.0f - m1 * 2.0f + p2 * 3.0f - m2;
            d = p1 * 2.0f + m1 - p2 * 2.0f + m2;
        }
        _coeffs.push_back(p1);
        _coeffs.push_back(b);
        _coeffs.push_back(c);
        _coeffs.push_back(d);
    }
    _cumulative.push_back(0.0f);
    double total = 0.0;
    for (int s = 0; s + 1 < n; ++s) {
        for (int j = 0; j < _resolution; ++j) {
            float u0 = static_cast<float>(j) / static_cast<float>(_resolution);
            float u1 = static_cast<float>(j + 1) / static_cast<float>(_resolution);
            total += _type == PathType::Linear ? Vector3::Distance(_points[s], _points[s + 1])
                                               : ArcLength(s, u0, u1);
            _cumulative.push_back(static_cast<float>(total));
        }
    }
    _length = static_cast<float>(total);
}

Vector3 TweenPath::Evaluate(int s, float u) const {
    const Vector3* k = &_coeffs[static_cast<size_t>(s) * 4];
    return k[0] + (k[1] + (k[2] + k[3] * u) * u) * u;
}

Vector3 TweenPath::Derivative(int s, float u) const {
    const Vector3* k = &_coeffs[static_cast<size_t>(s) * 4];
    return k[1] + (k[2] * 2.0f + k[3] * (3.0f * u)) * u;
}

float TweenPath::ArcLength(int s, float u0, float u1) const {
    double half = 0.5 * (u1 - u0), mid = 0.5 * (u1 + u0), sum = 0.0;
    for (int i = 0; i < 5; ++i)
        sum += kWeights[i] * Derivative(s, static_cast<float>(mid + half * kNodes[i])).magnitude();
    return static_cast<float>(sum * half);
}

void TweenPath::Locate(float distance, int& segment, float& u) const {
    // The piece whose range holds the distance; zero-length pieces never do.
    auto it = std::upper_bound(_cumulative.begin(), _cumulative.end(), distance);
    // With a table of 0, 2, 5, distance 2 gives piece 1, while 5 gives 2 and is clamped to 1. The
    // clamp needs at least one piece, so callers first rule out paths under two points.
    int piece = static_cast<int>(it - _cumulative.begin()) - 1;
    int pieces = static_cast<int>(_cumulative.size()) - 1;
    piece = std::clamp(piece, 0, pieces - 1);
    // At resolution 10, piece 23 is segment 2 with u between 0.3 and 0.4.
    segment = piece / _resolution;
    int j = piece % _resolution;
    float u0 = static_cast<float>(j) / static_cast<float>(_resolution);
    float u1 = static_cast<float>(j + 1) / static_cast<float>(_resolution);
    float from = _cumulative[piece], span = _cumulative[piece + 1] - from;
    float target = distance - from;
    u = span > 0.0f ? u0 + (u1 - u0) * (target / span) : u0;
    if (_type == PathType::Linear || span <= 0.0f) return;
    for (int iter = 0; iter < 8; ++iter) {
        float speed = Derivative(segment, u).magnitude();
        if (speed < 1e-6f) break;
        // Newton step: the slope of arc length over u is the speed. The clamp below keeps an
        // overshoot inside this piece.
        float err = ArcLength(segment, u0, u) - target;
        u = std::clamp(u - err / speed, u0, u1);
        if (std::fabs(err) < 1e-6f) break;
    }
}

Vector3 TweenPath::PointAtDistance(float distance) const {
    if (_points.empty()) return Vector3::zero();
    // The negated test also sends NaN to the first point.
    if (_points.size() == 1 || !(distance > 0.0f)) return _points.front();
    if (distance >= _length) return _points.back();
    int segment;
    float u;
    Locate(distance, segment, u);
    return Evaluate(segment, u);
}

Vector3 TweenPath::DirectionAtDistance(float distance) const {
    if (_points.size() < 2) return Vector3::zero();
    int segment;
    float u;
    Locate(std::clamp(distance, 0.0f, _length), segment, u);
    return Derivative(segment, u).normalized();
}

}  // namespace engine
