/*
 * Fits boxes around transformed boxes and tests boxes and points against a view volume. FromMatrix
 * turns a world-to-clip matrix into six inward-facing planes; Intersects and Contains read them
 * and stop at the first plane that rejects.
 */
#include "engine/render/Geometry.h"

namespace engine {

Bounds Bounds::Transformed(const Matrix4x4& m) const {
    Vector3 c = m.MultiplyPoint3x4(center);
    // Extents of a transformed box: the absolute matrix applied to the extents.
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
        float s = std::fabs(m.m[0][row]) * extents.x + std::fabs(m.m[1][row]) * extents.y +
                  std::fabs(m.m[2][row]) * extents.z;
        e[row] = s;
    }
    // Fields are set directly because the two-argument constructor takes a full size and would
    // halve these extents.
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

Frustum Frustum::FromMatrix(const Matrix4x4& vp) {
    auto row = [&](int r) { return Vector4{vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]}; };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A clip-space point is inside when -w <= x, y, z <= w, so each plane is the w row plus or
    // minus an axis row.
    Vector4 eq[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        Vector3 n = eq[i].xyz();
        float len = n.magnitude();
        if (len < 1e-12f) len = 1.0f;
        f.planes[i].normal = n / len;
        f.planes[i].distance = eq[i].w / len;
    }
    return f;
}

bool Frustum::Intersects(const Bounds& b) const {
    // Conservative: a box just outside a frustum corner can still pass when no single plane
    // rejects it.
    for (const Plane& p : planes) {
        // The box corner furthest along the plane normal.
        float r = b.extents.x * std::fabs(p.normal.x) + b.extents.y * std::fabs(p.normal.y) +
                  b.extents.z * std::fabs(p.normal.z);
        if (p.GetDistanceToPoint(b.center) + r < 0.0f) return false;
    }
    return true;
}

bool Frustum::Contains(Vector3 pt) const {
    for (const Plane& p : planes)
        if (p.GetDistanceToPoint(pt) < 0.0f) return false;
    return true;
}

}  // namespace engine
