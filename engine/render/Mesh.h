#pragma once
// Triangle geometry as data. Front faces wind clockwise seen from outside, so that
// Cross(b - a, c - a) points outwards in this left-handed space. Edit the arrays, then call
// MarkChanged() so the bounds are recomputed and the backend uploads the mesh again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Geometry.h"
#include "engine/render/GpuResource.h"

namespace engine {

struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

class Mesh {
public:
    explicit Mesh(std::string name = "");
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // empty: flat up
    std::vector<Vector2> uv;       // empty: zero
    std::vector<Color> colors;     // empty: white
    std::vector<uint32_t> indices;
    // Index ranges drawn with material slot 0, 1, ...; empty: one range over every index.
    std::vector<SubMesh> submeshes;

    int subMeshCount() const { return submeshes.empty() ? 1 : static_cast<int>(submeshes.size()); }
    SubMesh GetSubMesh(int index) const;
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }

    const Bounds& bounds() const { return _bounds; }
    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // False (with a reason) for indices out of range or array sizes that do not match.
    bool Validate(std::string* reason = nullptr) const;

    void MarkChanged();
    uint32_t version() const { return _version; }
    // Unique per mesh, for sort keys; never reused.
    uint32_t id() const { return _id; }

    // Backend handles (see GpuResource.h).
    mutable GpuHandles gpu;

private:
    std::string _name;
    Bounds _bounds;
    uint32_t _version = 1;
    uint32_t _id;
};

enum class PrimitiveType : uint8_t {
    Cube = 0,
    Sphere,
    Capsule,
    Cylinder,
    Plane,
    Quad,
    Cone,
    Torus,
    Disc,
    Count
};

// Procedural meshes with normals and uvs. Sizes are full sizes, centred on the origin unless noted.
class MeshBuilder {
public:
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along y; the height includes both caps.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 20,
                                         int capRings = 6);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // On the xz plane facing +y.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
    // On the xy plane facing -z (towards a camera looking along +z).
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    // Base on y = 0, apex at y = height.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // Around the y axis.
    static std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.1f, int segments = 32,
                                       int sides = 12);
    // On the xz plane facing +y; an inner radius above 0 makes a ring.
    static std::shared_ptr<Mesh> Disc(float radius = 0.5f, int segments = 32, float innerRadius = 0.0f);

    // Shared default-sized primitives of the current runtime.
    static const std::shared_ptr<Mesh>& Primitive(PrimitiveType type);
};

}  // namespace engine
