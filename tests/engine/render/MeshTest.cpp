/*
 * Checks built-in shapes and a hand-made triangle by recomputing face directions, bounds and index
 * rules from the raw arrays. Closed shapes compare each face with its own vertex normals, which
 * also works for a torus, whose inner faces point towards the centre. Flat shapes are compared
 * with one fixed direction instead.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

using namespace engine;

// Front faces wind clockwise seen from outside: every triangle's Cross(b - a, c - a) points away
// from the shape's centre line. A wrong winding shows unlit inside faces once culling is on.
TEST(MeshTest, PrimitivesWindOutwards) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vector3 axis;  // direction the "inside" runs along (zero: a point at the origin)
    } cases[] = {
        {"box", MeshBuilder::Box({1, 2, 3}), {}},
        {"sphere", MeshBuilder::Sphere(), {}},
        {"capsule", MeshBuilder::Capsule(0.5f, 2), {0, 1, 0}},
        {"cylinder", MeshBuilder::Cylinder(), {}},
        {"cone", MeshBuilder::Cone(), {}},
        {"torus", MeshBuilder::Torus(1, 0.25f), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        // Checked before the loop, which uses the indices without any range test. A shape with no
        // triangles would pass the loop unnoticed, so that is ruled out too.
        ASSERT_TRUE(m.Validate());
        ASSERT_GT(m.triangleCount(), 0);
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                    d = m.vertices[m.indices[i + 2]];
            Vector3 face = Vector3::Cross(b - a, d - a);
            // Only the sign matters, so neither vector is normalised. A triangle without area
            // gives 0 and fails as well.
            Vector3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
            ASSERT_GT(Vector3::Dot(face, n), 0.0f) << "triangle " << i / 3;
        }
    }
    // Flat shapes face up (plane, disc) or towards -z (quad).
    for (auto& [m, up] : {std::pair{MeshBuilder::Plane(2, 2, 3), Vector3::up()},
                          std::pair{MeshBuilder::Disc(), Vector3::up()},
                          std::pair{MeshBuilder::Disc(1, 16, 0.5f), Vector3::up()},
                          std::pair{MeshBuilder::Quad(), Vector3::back()}}) {
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            Vector3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]],
                    c = m->vertices[m->indices[i + 2]];
            EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), up), 0.0f) << m->name();
        }
    }
}

TEST(MeshTest, BoundsAndSubmeshes) {
    auto box = MeshBuilder::Box({2, 4, 6});
    EXPECT_EQ(box->bounds().center, Vector3::zero());
    EXPECT_EQ(box->bounds().size(), (Vector3{2, 4, 6}));
    auto cone = MeshBuilder::Cone(1, 3);
    // The cone stands on y = 0 with its tip at its height, unlike the box, which is centred on the
    // origin.
    EXPECT_NEAR(cone->bounds().min().y, 0.0f, 1e-6f);
    EXPECT_NEAR(cone->bounds().max().y, 3.0f, 1e-6f);
    EXPECT_EQ(box->subMeshCount(), 1);
    EXPECT_EQ(box->GetSubMesh(0).indexCount, box->indices.size());
    EXPECT_EQ(box->GetSubMesh(3).indexCount, 0u) << "a missing submesh draws nothing";

    // A rotated box's world bounds contain every transformed corner.
    Matrix4x4 m = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 45, 0), {1, 1, 1});
    Bounds wb = box->bounds().Transformed(m);
    for (const Vector3& v : box->vertices) {
        Vector3 w = m.MultiplyPoint3x4(v);
        // Corners lie exactly on the world bounds, so the box is padded a little for rounding.
        // Turned by 45 degrees, the half sizes 1 and 3 give (1 + 3) * 0.707 = 2.83 along x.
        EXPECT_TRUE(Bounds(wb.center, wb.size() + Vector3{1e-4f, 1e-4f, 1e-4f}).Contains(w));
    }
}

TEST(MeshTest, ValidateRejectsBrokenData) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.indices = {0, 1, 2};
    EXPECT_TRUE(m.Validate());
    std::string why;
    // Three vertices allow indices 0 to 2, so 3 is the first bad one.
    m.indices = {0, 1, 3};
    EXPECT_FALSE(m.Validate(&why));
    EXPECT_EQ(why, "index out of range");
    // Two indices do not make up a whole triangle.
    m.indices = {0, 1};
    EXPECT_FALSE(m.Validate());
    m.indices = {0, 1, 2};
    // Normals may be absent, as above, but if present there must be one for each vertex.
    m.normals = {{0, 0, 1}};
    EXPECT_FALSE(m.Validate());
    m.normals.clear();
    m.RecalculateNormals();
    // Cross((1, 0, 0), (0, 1, 0)) is (0, 0, 1), so the normal follows the index order.
    EXPECT_EQ(m.normals[0], (Vector3{0, 0, 1}));
}
