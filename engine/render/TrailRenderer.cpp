/*
 * Turns trails and lines into camera-facing strips in shared vertex and index buffers. A trail is
 * sampled in LateUpdate, which expires old points and drops new ones into a ring; AppendGeometry
 * then lists the points in a scratch vector and passes them to AppendStrip. Lines take the same
 * last step from their given positions. Both are registered with RenderRegistry while enabled.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void AppendStrip(const Vector3* points, int count, Vector3 cameraPosition, const AnimationCurve& width,
                 float widthMultiplier, const Gradient& color, std::vector<DynamicVertex>& vertices,
                 std::vector<uint32_t>& indices) {
    if (count < 2) return;
    // Indices are absolute, so they start after whatever the buffer already holds.
    uint32_t base = static_cast<uint32_t>(vertices.size());
    Vector3 lastSide = Vector3::up();
    for (int i = 0; i < count; ++i) {
        // Advances equally per point, not per distance, so unevenly spaced points stretch the
        // width curve and gradient.
        float u = static_cast<float>(i) / static_cast<float>(count - 1);
        // The direction runs from the previous point to the next, which smooths corners; the two
        // ends use their single neighbour.
        Vector3 prev = points[i > 0 ? i - 1 : i], next = points[i + 1 < count ? i + 1 : i];
        Vector3 tangent = next - prev;
        Vector3 side = Vector3::Cross(tangent, cameraPosition - points[i]).normalized();
        // The side is zero when neighbours coincide or the strip points straight at the camera.
        // Reusing the last one keeps the strip from collapsing there.
        if (side.sqrMagnitude() == 0.0f) side = lastSide;
        lastSide = side;
        // Half the width goes to each side; an empty curve counts as 1.
        float w = (width.length() > 0 ? width.Evaluate(u) : 1.0f) * widthMultiplier * 0.5f;
        uint32_t c = PackColor(color.Evaluate(u));
        vertices.push_back({points[i] + side * w, {u, 0.0f}, c});
        vertices.push_back({points[i] - side * w, {u, 1.0f}, c});
    }
    for (int i = 0; i + 1 < count; ++i) {
        // Each point owns two vertices. With base 10 and three points, the segments start at 10
        // and 12, giving triangles (10, 11, 13), (10, 13, 12), (12, 13, 15) and (12, 15, 14).
        uint32_t a = base + static_cast<uint32_t>(i * 2);
        indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

TrailRenderer::TrailRenderer()
    : widthCurve(AnimationCurve::Constant(0.0f, 1.0f, 1.0f)),
      colorGradient(Gradient::TwoColors(Color::white(), Color::white().WithAlpha(0.0f))) {}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= _count) return {};
    // Index 0 is the oldest point, and the modulo follows the ring past its end.
    return _points[(_first + index) % kMaxPoints].position;
}

void TrailRenderer::Sample(float now) {
    // Points are stored in time order, so expiry can stop at the first one still alive. It runs
    // before the emitting test so that a stopped trail still fades out.
    while (_count > 0 && now - _points[_first].time > time) {
        _first = (_first + 1) % kMaxPoints;
        --_count;
    }
    if (!_emitting || time <= 0.0f) return;
    Vector3 pos = transform()->position();
    if (_count > 0) {
        const Point& newest = _points[(_first + _count - 1) % kMaxPoints];
        if (Vector3::SqrDistance(newest.position, pos) < minVertexDistance * minVertexDistance) return;
    }
    // When full, the oldest point gives up its slot. With _first = 250 and 10 points, the newest
    // is in slot 259 % 256 = 3 and the next goes to slot 4.
    if (_count == kMaxPoints) {
        _first = (_first + 1) % kMaxPoints;
        --_count;
    }
    _points[(_first + _count) % kMaxPoints] = {pos, now};
    ++_count;
}

void TrailRenderer::AppendGeometry(Vector3 cameraPosition, std::vector<DynamicVertex>& vertices,
                                   std::vector<uint32_t>& indices) const {
    // One more than the ring holds, for the head.
    if (_scratch.capacity() < kMaxPoints + 1) _scratch.reserve(kMaxPoints + 1);
    _scratch.clear();
    // Head first: the object itself, then the dropped points from newest to oldest.
    if (_emitting) _scratch.push_back(transform()->position());
    for (int i = _count - 1; i >= 0; --i) {
        Vector3 p = _points[(_first + i) % kMaxPoints].position;
        // The head coincides with the newest point when that was dropped at the same position; a
        // repeat would add an empty segment and shift the curves.
        if (!_scratch.empty() && Vector3::SqrDistance(_scratch.back(), p) < 1e-10f) continue;
        _scratch.push_back(p);
    }
    AppendStrip(_scratch.data(), static_cast<int>(_scratch.size()), cameraPosition, widthCurve,
                widthMultiplier, colorGradient, vertices, indices);
}

void TrailRenderer::LateUpdate() {
    Sample(Time::time());
}

void TrailRenderer::OnEnable() {
    auto& r = RenderRegistry::Get();
    r.Add(r.trails, this);
}

void TrailRenderer::OnDisable() {
    auto& r = RenderRegistry::Get();
    r.Remove(r.trails, this);
    // A pooled object must not streak from where it was last used.
    Clear();
}

LineRenderer::LineRenderer()
    : widthCurve(AnimationCurve::Constant(0.0f, 1.0f, 1.0f)),
      colorGradient(Gradient::Constant(Color::white())) {}

void LineRenderer::AppendGeometry(Vector3 cameraPosition, std::vector<DynamicVertex>& vertices,
                                  std::vector<uint32_t>& indices) const {
    if (positions.size() < 2) return;
    // A loop visits the first position again at the end: three positions give n = 4, and 3 % 3
    // returns to index 0.
    size_t n = positions.size() + (loop ? 1 : 0);
    if (_scratch.capacity() < n) _scratch.reserve(n);
    _scratch.clear();
    const Matrix4x4* m = useWorldSpace ? nullptr : &transform()->localToWorldMatrix();
    for (size_t i = 0; i < n; ++i) {
        Vector3 p = positions[i % positions.size()];
        _scratch.push_back(m ? m->MultiplyPoint3x4(p) : p);
    }
    AppendStrip(_scratch.data(), static_cast<int>(_scratch.size()), cameraPosition, widthCurve,
                widthMultiplier, colorGradient, vertices, indices);
}

void LineRenderer::OnEnable() {
    auto& r = RenderRegistry::Get();
    r.Add(r.lines, this);
}

void LineRenderer::OnDisable() {
    auto& r = RenderRegistry::Get();
    r.Remove(r.lines, this);
}

}  // namespace engine
