/*
 * Holds triangle geometry and generates the built-in shapes. Each shape function fills a new mesh
 * through a Builder, which appends vertices and fixes the winding of each triangle, and then
 * passes it to Finish so that the bounds match the vertices. Round shapes share two helpers, one
 * that sweeps a profile of rings around y and one that closes an end with a flat fan. Code that
 * edits the arrays by hand has to call MarkChanged itself, because the bounds and version do not
 * follow the arrays.
 */
#include "engine/render/Mesh.h"

#include <array>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
// Both constructors draw from this counter, so a copy gets its own sort key instead of sharing its
// source's.
uint32_t NextMeshId() {
    static uint32_t next = 1;
    return next++;
}

// Appends vertices and triangles; every triangle is wound so that its face normal agrees with its
// vertex normals, which keeps the outside-clockwise rule whatever order the builder lists corners.
struct Builder {
    Mesh& m;
    // Grows the three arrays in step, which keeps their counts equal as Validate demands, and
    // returns the index of the new vertex for use in Tri.
    uint32_t V(Vector3 p, Vector3 n, Vector2 t) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
        return static_cast<uint32_t>(m.vertices.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        Vector3 pa = m.vertices[a], pb = m.vertices[b], pc = m.vertices[c];
        Vector3 face = Vector3::Cross(pb - pa, pc - pa);
        // Only the sign of the dot product below matters, so the normals are summed without
        // averaging.
        Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
        // The cross product is twice the triangle's area, so this drops triangles whose doubled
        // area is under 1e-7.
        if (face.sqrMagnitude() < 1e-14f) return;  // degenerate (a pole): nothing to draw
        // Swapping two corners reverses the cross product, which turns the face towards its
        // normals.
        if (Vector3::Dot(face, n) < 0.0f) std::swap(b, c);
        m.indices.push_back(a);
        m.indices.push_back(b);
        m.indices.push_back(c);
    }
    // The corners must follow the outline in either direction, because the quad is split along
    // a-c. Listing them crosswise would give overlapping triangles.
    void QuadIdx(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    m->MarkChanged();
    return m;
}

// Rings of a surface of revolution around y: each ring is (radius, y, normal y-part, normal radial
// part, v). Connects ring k to ring k + 1.
struct Ring {
    float radius, y, ny, nr, v;
};
// Rings may come in either vertical order, since Tri settles the winding from the normals. Indices
// start at the current vertex count, so a shape can append several parts to one mesh.
void Revolve(Builder& b, const std::vector<Ring>& rings, int segments) {
    uint32_t base = static_cast<uint32_t>(b.m.vertices.size());
    for (const Ring& r : rings) {
        // The inclusive bound repeats the first column at the end with u = 1. Sharing the u = 0
        // vertices instead would squeeze the whole texture backwards into the last segment.
        for (int j = 0; j <= segments; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(segments);
            float phi = u * 2.0f * Mathf::PI;
            float c = std::cos(phi), s = std::sin(phi);
            b.V({r.radius * c, r.y, r.radius * s}, Vector3{r.nr * c, r.ny, r.nr * s}.normalized(), {u, r.v});
        }
    }
    // A ring holds segments + 1 vertices. With 3 segments the stride is 4, so k = 1, j = 2 joins
    // base + 6 and 7 to 11 and 10 in the next ring.
    uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        for (int j = 0; j < segments; ++j) {
            uint32_t a = base + static_cast<uint32_t>(k) * stride + static_cast<uint32_t>(j);
            uint32_t c = a + stride;
            b.QuadIdx(a, a + 1, c + 1, c);
        }
    }
}

// The rim gets its own vertices with the flat normal; reusing those of the side would shade the
// edge as if it were rounded. The uvs map the circle into the unit square around (0.5, 0.5).
void Cap(Builder& b, float radius, float y, bool up, int segments) {
    Vector3 n = up ? Vector3::up() : Vector3::down();
    uint32_t center = b.V({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.m.vertices.size());
    for (int j = 0; j <= segments; ++j) {
        float phi = static_cast<float>(j) / static_cast<float>(segments) * 2.0f * Mathf::PI;
        float c = std::cos(phi), s = std::sin(phi);
        b.V({radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int j = 0; j < segments; ++j)
        b.Tri(center, first + static_cast<uint32_t>(j), first + static_cast<uint32_t>(j) + 1);
}
}  // namespace

Mesh::Mesh(std::string name) : _name(std::move(name)), _id(NextMeshId()) {}

// The gpu handles are left at their default, because the destructors of both meshes would
// otherwise release the same ones. The version also restarts at 1 rather than following the
// source.
Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices),
      normals(other.normals),
      uv(other.uv),
      colors(other.colors),
      indices(other.indices),
      submeshes(other.submeshes),
      _name(other._name),
      _bounds(other._bounds),
      _id(NextMeshId()) {}

Mesh::~Mesh() {
    if (!gpu.empty()) GpuResources::Release(GpuResourceKind::Mesh, gpu);
}

// Without submeshes, index 0 covers every index: a box with 36 indices gives {0, 36}. An index out
// of range gives an empty range instead of failing, so a caller can ask for more slots than the
// mesh has.
SubMesh Mesh::GetSubMesh(int index) const {
    if (submeshes.empty()) return index == 0 ? SubMesh{0, static_cast<uint32_t>(indices.size())} : SubMesh{};
    if (index < 0 || index >= static_cast<int>(submeshes.size())) return {};
    return submeshes[static_cast<size_t>(index)];
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        _bounds = Bounds{};
        return;
    }
    // Starting from a real vertex, not from zero, keeps the origin out of the bounds of a mesh
    // that lies away from it.
    Vector3 mn = vertices[0], mx = vertices[0];
    for (const Vector3& v : vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    _bounds = Bounds::FromMinMax(mn, mx);
}

// Smooths only across triangles that share a vertex index, so vertices duplicated at a seam or
// hard edge keep separate normals. It leaves the version alone; call MarkChanged afterwards.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Geometry that has not been validated may hold bad indices; such a triangle adds nothing
        // to the normals.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left unnormalised on purpose, as its length is twice the area and gives the weighting. A
        // right triangle with legs of 2 adds a vector of length 4, one with legs of 1 a vector of
        // length 1.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        Vector3 u = n.normalized();
        // Vertices that no triangle uses, or whose contributions cancel out, get an up normal
        // rather than a zero one.
        n = u.sqrMagnitude() > 0.0f ? u : Vector3::up();
    }
}

// Stops at the first failure and writes the reason only then; on success the string is untouched.
// Empty normals, uvs and colours are allowed, as they stand for defaults.
bool Mesh::Validate(std::string* reason) const {
    auto fail = [&](const char* why) {
        if (reason) *reason = why;
        return false;
    };
    size_t n = vertices.size();
    if (!normals.empty() && normals.size() != n) return fail("normals and vertices differ in count");
    if (!uv.empty() && uv.size() != n) return fail("uvs and vertices differ in count");
    if (!colors.empty() && colors.size() != n) return fail("colours and vertices differ in count");
    if (indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
    for (uint32_t i : indices)
        if (i >= n) return fail("index out of range");
    for (const SubMesh& s : submeshes)
        if (static_cast<size_t>(s.indexStart) + s.indexCount > indices.size())
            return fail("submesh range out of range");
    return true;
}

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++_version;
}

// Each face has four vertices of its own, 24 in all, so that the edges stay hard.
std::shared_ptr<Mesh> MeshBuilder::Box(Vector3 size) {
    auto m = std::make_shared<Mesh>("Box");
    Builder b{*m};
    Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n = axes[axis] * sign;
            // The next two axes in cyclic order span the face. For size (2, 4, 6) the +x face is
            // centred on (1, 0, 0) with du = (0, 2, 0) and dv = (0, 0, 3), giving corners at (1,
            // ±2, ±3).
            Vector3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            Vector3 c = Vector3::Scale(n, h);
            Vector3 du = Vector3::Scale(u, h), dv = Vector3::Scale(v, h);
            uint32_t i0 = b.V(c - du - dv, n, {0, 0});
            uint32_t i1 = b.V(c + du - dv, n, {1, 0});
            uint32_t i2 = b.V(c + du + dv, n, {1, 1});
            uint32_t i3 = b.V(c - du + dv, n, {0, 1});
            b.QuadIdx(i0, i1, i2, i3);
        }
    }
    return Finish(m);
}

// Runs from the top pole to the bottom one, with v falling from 1 to 0. The pole rings have radius
// 0, so each quad touching them loses one triangle in Tri and keeps the other.
std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto m = std::make_shared<Mesh>("Sphere");
    Builder b{*m};
    std::vector<Ring> rs;
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rings);
        float theta = t * Mathf::PI;
        float s = std::sin(theta), c = std::cos(theta);
        rs.push_back({radius * s, radius * c, c, s, 1.0f - t});
    }
    Revolve(b, rs, segments);
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    auto m = std::make_shared<Mesh>("Capsule");
    Builder b{*m};
    // Half the length of the straight part. The default radius 0.5 and height 2 give 0.5; a height
    // below twice the radius gives 0, which leaves a sphere.
    float half = std::max(0.0f, height * 0.5f - radius);
    float total = std::max(height, 2.0f * radius);
    std::vector<Ring> rs;
    for (int k = 0; k <= capRings; ++k) {
        float theta = static_cast<float>(k) / static_cast<float>(capRings) * Mathf::PI * 0.5f;
        float s = std::sin(theta), c = std::cos(theta);
        float y = half + radius * c;
        rs.push_back({radius * s, y, c, s, 0.5f + y / total});
    }
    // The equator ring appears a second time, lowered by the straight part. Revolve joins the two
    // equators, and that band is the side of the capsule; if they coincide, its triangles are
    // degenerate and dropped.
    for (int k = 0; k <= capRings; ++k) {
        float theta =
            Mathf::PI * 0.5f + static_cast<float>(k) / static_cast<float>(capRings) * Mathf::PI * 0.5f;
        float s = std::sin(theta), c = std::cos(theta);
        float y = -half + radius * c;
        rs.push_back({radius * s, y, c, s, 0.5f + y / total});
    }
    Revolve(b, rs, segments);
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>("Cylinder");
    Builder b{*m};
    float h = height * 0.5f;
    // Side normals are purely radial, and the caps add their own rim vertices, so the edge between
    // them stays sharp.
    Revolve(b, {{radius, h, 0, 1, 1}, {radius, -h, 0, 1, 0}}, segments);
    Cap(b, radius, h, true, segments);
    Cap(b, radius, -h, false, segments);
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    auto m = std::make_shared<Mesh>("Plane");
    Builder b{*m};
    // One more vertex than cells along a side: 2 subdivisions give 9 vertices and 8 triangles. n
    // is also the step from one row to the next in the index loop.
    int n = subdivisions + 1;
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(subdivisions);
            float v = static_cast<float>(z) / static_cast<float>(subdivisions);
            b.V({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::up(), {u, v});
        }
    }
    for (int z = 0; z < subdivisions; ++z) {
        for (int x = 0; x < subdivisions; ++x) {
            uint32_t a = static_cast<uint32_t>(z * n + x);
            b.QuadIdx(a, a + 1, a + 1 + static_cast<uint32_t>(n), a + static_cast<uint32_t>(n));
        }
    }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Quad(float width, float height) {
    auto m = std::make_shared<Mesh>("Quad");
    Builder b{*m};
    float w = width * 0.5f, h = height * 0.5f;
    Vector3 n = Vector3::back();
    // The corners run around the outline from the lower left. u grows with x, so the image is not
    // mirrored for a camera looking along +z.
    uint32_t a = b.V({-w, -h, 0}, n, {0, 0});
    uint32_t c = b.V({-w, h, 0}, n, {0, 1});
    uint32_t d = b.V({w, h, 0}, n, {1, 1});
    uint32_t e = b.V({w, -h, 0}, n, {1, 0});
    b.QuadIdx(a, c, d, e);
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>("Cone");
    Builder b{*m};
    // Side normals lean up by the slope; the apex gets one vertex per segment so they stay smooth.
    float slope = std::atan2(radius, height);
    // The normal is at right angles to the slanted side. Radius 0.5 and height 1 give about
    // (0.894, 0.447) as radial and y parts, perpendicular to the side's direction (-0.5, 1).
    float ny = std::sin(slope), nr = std::cos(slope);
    for (int j = 0; j < segments; ++j) {
        float u0 = static_cast<float>(j) / static_cast<float>(segments);
        float u1 = static_cast<float>(j + 1) / static_cast<float>(segments);
        float p0 = u0 * 2.0f * Mathf::PI, p1 = u1 * 2.0f * Mathf::PI, pm = (p0 + p1) * 0.5f;
        Vector3 n0{nr * std::cos(p0), ny, nr * std::sin(p0)};
        Vector3 n1{nr * std::cos(p1), ny, nr * std::sin(p1)};
        // The apex normal and u are taken halfway through the segment, as a point on the axis has
        // no angle of its own.
        Vector3 nm{nr * std::cos(pm), ny, nr * std::sin(pm)};
        uint32_t a = b.V({radius * std::cos(p0), 0, radius * std::sin(p0)}, n0, {u0, 0});
        uint32_t c = b.V({radius * std::cos(p1), 0, radius * std::sin(p1)}, n1, {u1, 0});
        uint32_t apex = b.V({0, height, 0}, nm, {(u0 + u1) * 0.5f, 1});
        b.Tri(a, c, apex);
    }
    Cap(b, radius, 0.0f, false, segments);
    return Finish(m);
}

// n points from the centre of the tube to its surface, so it serves both as the offset and as the
// normal. The seam is repeated in both directions, giving (segments + 1) * (sides + 1) vertices.
std::shared_ptr<Mesh> MeshBuilder::Torus(float majorRadius, float minorRadius, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    auto m = std::make_shared<Mesh>("Torus");
    Builder b{*m};
    for (int i = 0; i <= segments; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(segments);
        float phi = u * 2.0f * Mathf::PI;
        for (int j = 0; j <= sides; ++j) {
            float v = static_cast<float>(j) / static_cast<float>(sides);
            float theta = v * 2.0f * Mathf::PI;
            Vector3 n{std::cos(theta) * std::cos(phi), std::sin(theta), std::cos(theta) * std::sin(phi)};
            Vector3 c{majorRadius * std::cos(phi), 0, majorRadius * std::sin(phi)};
            b.V(c + n * minorRadius, n, {u, v});
        }
    }
    uint32_t stride = static_cast<uint32_t>(sides + 1);
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < sides; ++j) {
            uint32_t a = static_cast<uint32_t>(i) * stride + static_cast<uint32_t>(j);
            b.QuadIdx(a, a + 1, a + 1 + stride, a + stride);
        }
    }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Disc(float radius, int segments, float innerRadius) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>(innerRadius > 0.0f ? "Ring" : "Disc");
    Builder b{*m};
    if (innerRadius <= 0.0f) {
        Cap(b, radius, 0.0f, true, segments);
        return Finish(m);
    }
    // Scales the inner uvs so that a ring shows the same part of the texture as a full disc would.
    // Radius 0.5 with inner radius 0.25 gives 0.5, so at angle 0 the inner edge has u = 0.75.
    float k = innerRadius / radius;
    for (int j = 0; j <= segments; ++j) {
        float phi = static_cast<float>(j) / static_cast<float>(segments) * 2.0f * Mathf::PI;
        float c = std::cos(phi), s = std::sin(phi);
        b.V({radius * c, 0, radius * s}, Vector3::up(), {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        b.V({innerRadius * c, 0, innerRadius * s}, Vector3::up(), {0.5f + 0.5f * k * c, 0.5f + 0.5f * k * s});
    }
    for (int j = 0; j < segments; ++j) {
        // Vertices come in pairs, outer at even and inner at odd indices, so the next angle is 2
        // further on.
        uint32_t a = static_cast<uint32_t>(j * 2);
        b.QuadIdx(a, a + 2, a + 3, a + 1);
    }
    return Finish(m);
}

namespace {
struct PrimitiveCache {
    std::array<std::shared_ptr<Mesh>, static_cast<size_t>(PrimitiveType::Count)> meshes;
};
}  // namespace

// Builds a shape on its first request and hands out the same mesh from then on, so editing the
// result changes it for all its users. A value outside the enum's range gives the cube.
const std::shared_ptr<Mesh>& MeshBuilder::Primitive(PrimitiveType type) {
    auto& cache = Runtime::Current().State<PrimitiveCache>();
    auto i = static_cast<size_t>(type);
    if (i >= cache.meshes.size()) i = 0;
    auto& slot = cache.meshes[i];
    if (!slot) {
        switch (static_cast<PrimitiveType>(i)) {
            case PrimitiveType::Cube:
                slot = Box();
                break;
            case PrimitiveType::Sphere:
                slot = Sphere();
                break;
            case PrimitiveType::Capsule:
                slot = Capsule();
                break;
            case PrimitiveType::Cylinder:
                slot = Cylinder(0.5f, 2.0f);
                break;
            case PrimitiveType::Plane:
                slot = Plane();
                break;
            case PrimitiveType::Quad:
                slot = Quad();
                break;
            case PrimitiveType::Cone:
                slot = Cone();
                break;
            case PrimitiveType::Torus:
                slot = Torus();
                break;
            default:
                slot = Disc();
                break;
        }
    }
    return slot;
}

}  // namespace engine
