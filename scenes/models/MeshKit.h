#pragma once
// Builds low-poly meshes from simple parts: flat-shaded triangles coloured per vertex, placed through
// the current transform. Each face is wound from the outward direction it is given, so parts never
// turn inside out whatever order their corners are listed in.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace Models {

class MeshKit {
public:
    MeshKit();

    // Parts added from now on are placed by `m` (rotation, scale and translation).
    void SetTransform(const engine::Matrix4x4& m) { _matrix = m; }
    void SetTransform(engine::Vector3 position, engine::Quaternion rotation = engine::Quaternion::identity(),
                      engine::Vector3 scale = engine::Vector3::one()) {
        _matrix = engine::Matrix4x4::TRS(position, rotation, scale);
    }
    void ResetTransform() { _matrix = engine::Matrix4x4::identity(); }
    void SetColor(engine::Color c) { _color = c; }
    engine::Color Color() const { return _color; }
    // Later parts go to the next material slot.
    void NextSubMesh();

    // A flat triangle or quad; `outward` is the side the face is seen from (in local space).
    void Tri(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 outward);
    void Quad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d,
              engine::Vector3 outward);
    void QuadUV(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d,
                engine::Vector2 ua, engine::Vector2 ub, engine::Vector2 uc, engine::Vector2 ud,
                engine::Vector3 outward);
    // A triangle with its own vertex normals (smooth shading).
    void SmoothTri(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 na,
                   engine::Vector3 nb, engine::Vector3 nc);

    // Box sides by the direction they face (local, before the transform). Parts seen from one side
    // only (a crowd seen from the pitch) leave out the faces no camera can see.
    enum Face : uint8_t {
        kFaceBack = 1,     // -z
        kFaceForward = 2,  // +z
        kFaceLeft = 4,     // -x
        kFaceRight = 8,    // +x
        kFaceUp = 16,      // +y
        kFaceDown = 32,    // -y
        kFaceAll = 63,
    };
    void Box(engine::Vector3 center, engine::Vector3 size, uint8_t faces = kFaceAll);
    // A box narrowing from `bottom` (x, z) at its base to `top` at its top.
    void TaperedBox(engine::Vector3 baseCenter, engine::Vector2 bottom, engine::Vector2 top, float height,
                    float topShiftZ = 0.0f, uint8_t faces = kFaceAll);
    // A prism along y with `sides` faces; radii at its base and top (0 at the top makes a cone).
    void Prism(engine::Vector3 baseCenter, float bottomRadius, float topRadius, float height, int sides,
               bool caps = true, float angleOffsetDeg = 0.0f);
    // An icosphere stretched to `radii`; `subdivisions` 0..3; smooth or faceted. `keep`, when set,
    // chooses the faces by their direction from the centre (a cap, a shell open at the front).
    void Ellipsoid(engine::Vector3 center, engine::Vector3 radii, int subdivisions, bool smooth = false,
                   const std::function<bool(engine::Vector3)>& keep = {});
    // A flat polygon in the xz plane facing +y (or -y), convex, corners in order.
    void Polygon(const std::vector<engine::Vector3>& corners, engine::Vector3 outward);

    int VertexCount() const { return static_cast<int>(_mesh->vertices.size()); }
    std::shared_ptr<engine::Mesh> Build(std::string name);

private:
    uint32_t Vertex(engine::Vector3 p, engine::Vector3 n, engine::Vector2 uv);
    void BoxFaces(const engine::Vector3 (&corners)[8], uint8_t faces);
    void CloseSubMesh();

    std::shared_ptr<engine::Mesh> _mesh;
    engine::Matrix4x4 _matrix;
    engine::Color _color = engine::Color::white();
    uint32_t _subStart = 0;
};

}  // namespace Models
