/*
 * Turns boxes, prisms, polygons and ellipsoids into triangles appended to one growing mesh. The
 * shapes work out corners in local space and pass them to the face methods, which apply the
 * current transform, drop faces with no area, fix the winding and store corners through Vertex
 * with the current colour. Transform and colour must therefore be set before a part is added;
 * later changes leave it as it is. Build hands the finished mesh over and starts an empty one.
 */
#include "scenes/models/MeshKit.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace Models {

using engine::Vector2;
using engine::Vector3;

MeshKit::MeshKit() : _mesh(std::make_shared<engine::Mesh>()) {}

// Takes a position and normal that are already transformed. The four arrays must grow together,
// because one index addresses them all. Faces do not share vertices, so each can keep its own
// normal: a quad adds 4 vertices and 6 indices.
uint32_t MeshKit::Vertex(Vector3 p, Vector3 n, Vector2 uv) {
    _mesh->vertices.push_back(p);
    _mesh->normals.push_back(n);
    _mesh->uv.push_back(uv);
    _mesh->colors.push_back(_color);
    return static_cast<uint32_t>(_mesh->vertices.size() - 1);
}

void MeshKit::QuadUV(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector2 ua, Vector2 ub, Vector2 uc,
                     Vector2 ud, Vector3 outward) {
    Vector3 pa = _matrix.MultiplyPoint3x4(a), pb = _matrix.MultiplyPoint3x4(b);
    Vector3 pc = _matrix.MultiplyPoint3x4(c), pd = _matrix.MultiplyPoint3x4(d);
    Vector3 out = _matrix.MultiplyVector(outward);
    Vector3 face = Vector3::Cross(pb - pa, pc - pa);
    // If a, b and c lie on one line or two of them coincide, the other half of the quad may still
    // have area and supply the normal.
    if (face.sqrMagnitude() < 1e-16f) face = Vector3::Cross(pc - pa, pd - pa);
    if (face.sqrMagnitude() < 1e-16f) return;
    // Swapping b and d reverses the loop but keeps the a-c diagonal, and the UVs swap too so each
    // stays with its corner. For the back of an untransformed box the cross product points to +z
    // while outward is -z, so this swap happens.
    if (Vector3::Dot(face, out) < 0.0f) {
        std::swap(pb, pd);
        std::swap(ub, ud);
        face = -face;
    }
    const Vector3 n = face.normalized();
    const uint32_t ia = Vertex(pa, n, ua), ib = Vertex(pb, n, ub), ic = Vertex(pc, n, uc),
                   id = Vertex(pd, n, ud);
    auto& idx = _mesh->indices;
    idx.insert(idx.end(), {ia, ib, ic, ia, ic, id});
}

void MeshKit::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
    QuadUV(a, b, c, d, {0, 0}, {0, 1}, {1, 1}, {1, 0}, outward);
}

void MeshKit::Tri(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    Vector3 pa = _matrix.MultiplyPoint3x4(a), pb = _matrix.MultiplyPoint3x4(b),
            pc = _matrix.MultiplyPoint3x4(c);
    Vector3 face = Vector3::Cross(pb - pa, pc - pa);
    if (face.sqrMagnitude() < 1e-16f) return;
    if (Vector3::Dot(face, _matrix.MultiplyVector(outward)) < 0.0f) {
        std::swap(pb, pc);
        face = -face;
    }
    const Vector3 n = face.normalized();
    const uint32_t ia = Vertex(pa, n, {0, 0}), ib = Vertex(pb, n, {0, 1}), ic = Vertex(pc, n, {1, 1});
    auto& idx = _mesh->indices;
    idx.insert(idx.end(), {ia, ib, ic});
}

void MeshKit::SmoothTri(Vector3 a, Vector3 b, Vector3 c, Vector3 na, Vector3 nb, Vector3 nc) {
    Vector3 pa = _matrix.MultiplyPoint3x4(a), pb = _matrix.MultiplyPoint3x4(b),
            pc = _matrix.MultiplyPoint3x4(c);
    // Normals through the inverse transpose, so stretched parts still shade right.
    const engine::Matrix4x4 inv = _matrix.inverse();
    auto normal = [&inv](Vector3 v) {
        return Vector3{inv.m[0][0] * v.x + inv.m[0][1] * v.y + inv.m[0][2] * v.z,
                       inv.m[1][0] * v.x + inv.m[1][1] * v.y + inv.m[1][2] * v.z,
                       inv.m[2][0] * v.x + inv.m[2][1] * v.y + inv.m[2][2] * v.z}
            .normalized();
    };
    Vector3 wa = normal(na), wb = normal(nb), wc = normal(nc);
    Vector3 face = Vector3::Cross(pb - pa, pc - pa);
    if (face.sqrMagnitude() < 1e-16f) return;
    // No outward direction is passed in, so the sum of the three normals stands in for it. The
    // normals of b and c must move with their corners.
    if (Vector3::Dot(face, wa + wb + wc) < 0.0f) {
        std::swap(pb, pc);
        std::swap(wb, wc);
    }
    const uint32_t ia = Vertex(pa, wa, {0, 0}), ib = Vertex(pb, wb, {0, 1}), ic = Vertex(pc, wc, {1, 1});
    auto& idx = _mesh->indices;
    idx.insert(idx.end(), {ia, ib, ic});
}

// Corners 0 to 3 go round the -z side from its low-x, low-y corner, and 4 to 7 repeat them at +z.
// Both box methods must fill the array in this order. Each face bit adds one quad, so back plus up
// (17) gives 8 vertices.
void MeshKit::BoxFaces(const Vector3 (&p)[8], uint8_t faces) {
    if (faces & kFaceBack) Quad(p[0], p[1], p[2], p[3], Vector3::back());
    if (faces & kFaceForward) Quad(p[5], p[4], p[7], p[6], Vector3::forward());
    if (faces & kFaceLeft) Quad(p[4], p[0], p[3], p[7], Vector3::left());
    if (faces & kFaceRight) Quad(p[1], p[5], p[6], p[2], Vector3::right());
    if (faces & kFaceUp) Quad(p[3], p[2], p[6], p[7], Vector3::up());
    if (faces & kFaceDown) Quad(p[4], p[5], p[1], p[0], Vector3::down());
}

void MeshKit::Box(Vector3 c, Vector3 s, uint8_t faces) {
    const Vector3 h = s * 0.5f;
    const Vector3 p[8] = {{c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z - h.z},
                          {c.x + h.x, c.y + h.y, c.z - h.z}, {c.x - h.x, c.y + h.y, c.z - h.z},
                          {c.x - h.x, c.y - h.y, c.z + h.z}, {c.x + h.x, c.y - h.y, c.z + h.z},
                          {c.x + h.x, c.y + h.y, c.z + h.z}, {c.x - h.x, c.y + h.y, c.z + h.z}};
    BoxFaces(p, faces);
}

// The base sits at b.y, unlike Box, which is centred. The y of each Vector2 is the size along z,
// and topShiftZ slides only the upper corners. With bottom (2, 1), top (1, 1) and height 3 at the
// origin, x runs to ±1 at y = 0 and ±0.5 at y = 3.
void MeshKit::TaperedBox(Vector3 b, Vector2 bottom, Vector2 top, float height, float topShiftZ,
                         uint8_t faces) {
    const Vector2 hb = bottom * 0.5f, ht = top * 0.5f;
    const float y0 = b.y, y1 = b.y + height;
    const Vector3 p[8] = {{b.x - hb.x, y0, b.z - hb.y},
                          {b.x + hb.x, y0, b.z - hb.y},
                          {b.x + ht.x, y1, b.z - ht.y + topShiftZ},
                          {b.x - ht.x, y1, b.z - ht.y + topShiftZ},
                          {b.x - hb.x, y0, b.z + hb.y},
                          {b.x + hb.x, y0, b.z + hb.y},
                          {b.x + ht.x, y1, b.z + ht.y + topShiftZ},
                          {b.x - ht.x, y1, b.z + ht.y + topShiftZ}};
    BoxFaces(p, faces);
}

void MeshKit::Prism(Vector3 base, float r0, float r1, float height, int sides, bool caps,
                    float angleOffsetDeg) {
    sides = std::max(3, sides);
    std::vector<Vector3> lo(static_cast<size_t>(sides)), hi(static_cast<size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        // Corners start on +x. Four sides with an offset of 45 degrees put them at 45, 135, 225
        // and 315, which gives a square prism aligned with the axes.
        const float a = (static_cast<float>(i) / static_cast<float>(sides)) * 2.0f * engine::Mathf::PI +
                        angleOffsetDeg * engine::Mathf::Deg2Rad;
        const float c = std::cos(a), s = std::sin(a);
        lo[static_cast<size_t>(i)] = base + Vector3{r0 * c, 0, r0 * s};
        hi[static_cast<size_t>(i)] = base + Vector3{r1 * c, height, r1 * s};
    }
    for (int i = 0; i < sides; ++i) {
        const size_t a = static_cast<size_t>(i), b = static_cast<size_t>((i + 1) % sides);
        const Vector3 mid = (lo[a] + lo[b] + hi[a] + hi[b]) * 0.25f;
        const Vector3 out{mid.x - base.x, 0.0f, mid.z - base.z};
        // A ring of radius near zero collapses to a point, so each side becomes one triangle
        // instead of a quad with a zero-length edge. The cap at that end is left out below for the
        // same reason.
        if (r1 <= 1e-5f)
            Tri(lo[a], lo[b], hi[a], out + Vector3{0, 0.01f, 0});
        else if (r0 <= 1e-5f)
            Tri(lo[a], hi[b], hi[a], out - Vector3{0, 0.01f, 0});
        else
            Quad(lo[a], lo[b], hi[b], hi[a], out);
    }
    if (!caps) return;
    if (r0 > 1e-5f) Polygon(lo, Vector3::down());
    if (r1 > 1e-5f) Polygon(hi, Vector3::up());
}

// Fans out from the first corner, so n corners give n - 2 triangles and fewer than three give
// none. A concave outline would get triangles outside its shape.
void MeshKit::Polygon(const std::vector<Vector3>& corners, Vector3 outward) {
    for (size_t i = 1; i + 1 < corners.size(); ++i)
        Tri(corners[0], corners[i], corners[i + 1], outward);
}

void MeshKit::Ellipsoid(Vector3 center, Vector3 radii, int subdivisions, bool smooth,
                        const std::function<bool(Vector3)>& keep) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vector3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vector3& p : v)
        p = p.normalized();
    std::vector<std::array<uint32_t, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Starts from the 20 faces of an icosahedron, and each pass splits a triangle into four: 20,
    // 80, 320, then 1280 at the limit of 3.
    for (int s = 0; s < std::clamp(subdivisions, 0, 3); ++s) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> mids;
        auto mid = [&](uint32_t a, uint32_t b) {
            // Ordering the pair makes a-b and b-a the same edge, so neighbouring triangles reuse
            // one midpoint. Normalizing the midpoint pushes it out onto the unit sphere.
            auto key = std::minmax(a, b);
            auto it = mids.find(key);
            if (it != mids.end()) return it->second;
            v.push_back(((v[a] + v[b]) * 0.5f).normalized());
            const uint32_t i = static_cast<uint32_t>(v.size() - 1);
            mids.emplace(key, i);
            return i;
        };
        std::vector<std::array<uint32_t, 3>> next;
        for (const auto& tri : f) {
            const uint32_t a = mid(tri[0], tri[1]), b = mid(tri[1], tri[2]), c = mid(tri[2], tri[0]);
            next.push_back({tri[0], a, c});
            next.push_back({tri[1], b, a});
            next.push_back({tri[2], c, b});
            next.push_back({a, b, c});
        }
        f.swap(next);
    }
    auto place = [&](Vector3 unit) { return center + Vector3::Scale(unit, radii); };
    // Dividing by the radii gives the true ellipsoid normal, which leans towards the short axes:
    // with radii (2, 1, 1) the direction (0.707, 0.707, 0) yields about (0.447, 0.894, 0). The
    // floor avoids dividing by zero for a flat radius.
    auto normalOf = [&](Vector3 unit) {
        return Vector3{unit.x / std::max(radii.x, 1e-5f), unit.y / std::max(radii.y, 1e-5f),
                       unit.z / std::max(radii.z, 1e-5f)}
            .normalized();
    };
    for (const auto& tri : f) {
        const Vector3 a = v[tri[0]], b = v[tri[1]], c = v[tri[2]];
        // The test sees the face's direction on the unit sphere, before the radii stretch it.
        if (keep && !keep((a + b + c).normalized())) continue;
        if (smooth)
            SmoothTri(place(a), place(b), place(c), normalOf(a), normalOf(b), normalOf(c));
        else
            Tri(place(a), place(b), place(c), normalOf((a + b + c).normalized()));
    }
}

// Records the indices added since the last close as start and count. After a first box of 36
// indices this stores {0, 36}, and the next range starts at 36.
void MeshKit::CloseSubMesh() {
    const uint32_t end = static_cast<uint32_t>(_mesh->indices.size());
    _mesh->submeshes.push_back({_subStart, end - _subStart});
    _subStart = end;
}

void MeshKit::NextSubMesh() {
    CloseSubMesh();
}

std::shared_ptr<engine::Mesh> MeshKit::Build(std::string name) {
    // A mesh that never called NextSubMesh keeps an empty submesh list; otherwise the last range
    // is still open and must be closed here.
    if (!_mesh->submeshes.empty()) CloseSubMesh();
    _mesh->SetName(std::move(name));
    _mesh->RecalculateBounds();
    _mesh->MarkChanged();
    // The move leaves _mesh null, so a fresh mesh has to replace it before anything else is added.
    // Range start and transform are reset too, but the colour carries over to the next mesh.
    auto built = std::move(_mesh);
    _mesh = std::make_shared<engine::Mesh>();
    _subStart = 0;
    _matrix = engine::Matrix4x4::identity();
    return built;
}

}  // namespace Models
