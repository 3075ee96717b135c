/*
 * Generates the props' geometry in code and hangs it on new objects. Each public builder creates
 * an object under the given parent, asks ModelsState for a mesh by key, passing the function that
 * can make it, and attaches mesh and material through Renderer. Ball and star meshes have a fixed
 * size and are scaled at the root, while a goal's measures are baked into its vertices and so also
 * into its key.
 */
#include "scenes/models/PropModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/BuiltinAssets.h"
#include "engine/render/Material.h"
#include "scenes/models/Materials.h"
#include "scenes/models/MeshKit.h"
#include "scenes/models/ModelsState.h"
#include "scenes/models/Palette.h"

namespace Models {

using engine::Color;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Cuts an icosahedron into 12 pentagons and 20 hexagons and pushes their points out to a sphere of
// radius 1. With three triangles per panel edge that makes 12 * 15 + 20 * 18 = 540 triangles.
std::shared_ptr<engine::Mesh> BallMesh() {
    MeshKit k;
    // Icosahedron corners; cutting each edge at its thirds gives the pentagons and hexagons.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vector3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // The order matters: third(a, b) is the cut nearer a, third(b, a) the one nearer b. Pentagons
    // and hexagons take their corners from the same calls, so neighbouring panels meet exactly.
    auto third = [&](int a, int b) {
        return v[static_cast<size_t>(a)] + (v[static_cast<size_t>(b)] - v[static_cast<size_t>(a)]) / 3.0f;
    };
    // A panel is a fan from its centre, each triangle cut in two levels so the panel bulges.
    auto panel = [&](const std::vector<Vector3>& ring) {
        Vector3 c;
        for (const Vector3& p : ring)
            c += p;
        // The ring must not be empty and must run in order round the panel, or the fan would cross
        // itself.
        c = c / static_cast<float>(ring.size());
        for (size_t i = 0; i < ring.size(); ++i) {
            const Vector3 a = ring[i], b = ring[(i + 1) % ring.size()];
            const Vector3 ma = (a + c) * 0.5f, mb = (b + c) * 0.5f;
            auto S = [](Vector3 p) { return p.normalized(); };
            // On a unit sphere a point is its own normal, so the same three values serve as
            // positions and normals. The outer edge from a to b stays uncut, which keeps it
            // identical to the next panel's edge.
            k.SmoothTri(S(c), S(ma), S(mb), S(c), S(ma), S(mb));
            k.SmoothTri(S(ma), S(a), S(b), S(ma), S(a), S(b));
            k.SmoothTri(S(ma), S(b), S(mb), S(ma), S(b), S(mb));
        }
    };
    // Pentagons around each corner, dark: the corner's five neighbours, sorted round it.
    k.SetColor(Palette::kBallDark);
    for (int corner = 0; corner < 12; ++corner) {
        const Vector3 axis = v[static_cast<size_t>(corner)].normalized();
        // Crossing with a nearly parallel vector would leave almost no length to normalise, hence
        // the second reference. The steepest corners here have a y of about 0.85, under the limit.
        const Vector3 side =
            Vector3::Cross(axis, std::fabs(axis.y) < 0.9f ? Vector3::up() : Vector3::right()).normalized();
        const Vector3 up = Vector3::Cross(side, axis);
        std::vector<std::pair<float, int>> around;
        for (const auto& f : faces)
            for (int j = 0; j < 3; ++j) {
                // A corner lies in five faces and each neighbour shows up in two of them, so ten
                // candidates come down to five once the known ones are dropped.
                if (f[j] != corner) continue;
                for (int q : {f[(j + 1) % 3], f[(j + 2) % 3]}) {
                    const Vector3 d = v[static_cast<size_t>(q)] - v[static_cast<size_t>(corner)];
                    const float angle = std::atan2(Vector3::Dot(d, up), Vector3::Dot(d, side));
                    bool known = false;
                    for (const auto& e : around)
                        known = known || e.second == q;
                    if (!known) around.push_back({angle, q});
                }
            }
        // Pairs sort by their first member, the angle, which puts the neighbours in ring order.
        std::sort(around.begin(), around.end());
        std::vector<Vector3> pent;
        for (const auto& e : around)
            pent.push_back(third(corner, e.second));
        if (pent.size() == 5) panel(pent);
    }
    // Hexagons, one per face: white, with a blue accent on four of them.
    for (int i = 0; i < 20; ++i) {
        const int a = faces[i][0], b = faces[i][1], c = faces[i][2];
        // The accent falls on faces 2, 7, 12 and 17.
        k.SetColor(i % 5 == 2 ? Palette::kBallAccent : Color(0.97f, 0.97f, 0.98f));
        // Walks the triangle's outline, two cuts per edge, so the six points are already in ring
        // order.
        panel({third(a, b), third(b, a), third(b, c), third(c, b), third(c, a), third(a, c)});
    }
    return k.Build("ball");
}

// Posts stand on the ground at x = -w and w and rise to h + r, the top of a bar whose centre line
// is at h. With the default sizes the bar's underside is at 5 - 0.3 = 4.7.
std::shared_ptr<engine::Mesh> GoalFrameMesh(float w, float h, float d, float r) {
    MeshKit k;
    k.SetColor(Palette::kPost);
    k.Prism({-w, 0, 0}, r, r, h + r, 10);
    k.Prism({w, 0, 0}, r, r, h + r, 10);
    k.SetTransform({0, h, 0}, Quaternion::Euler(0, 0, 90));
    // The quarter turn about z lays the prism's y axis along -x: it starts at x = w + r and runs
    // to -w - r, covering both posts. For w = 7 and r = 0.3 that is 14.6 long.
    k.Prism({0, -w - r, 0}, r, r, 2.0f * (w + r), 10);
    k.ResetTransform();
    // The supports behind: thin grey bars from the bar's ends back and down.
    k.SetColor(Palette::kFrame);
    const float s = r * 0.35f;
    for (float x : {-w, w}) {
        // The rear top sits at three quarters of the height, 3.75 for a height of 5. NetMesh uses
        // the same fraction, so change both together or the net leaves its supports.
        const Vector3 top{x, h, 0}, back{x, h * 0.75f, d}, foot{x, 0, d};
        auto bar = [&](Vector3 a, Vector3 b) {
            const Vector3 dir = b - a;
            // Turns the prism's upright axis onto the line from a to b; the two points must differ
            // for there to be a direction.
            k.SetTransform(a, Quaternion::FromToRotation(Vector3::up(), dir.normalized()));
            k.Prism({0, 0, 0}, s, s, dir.magnitude(), 6);
        };
        bar(top, back);
        bar(back, foot);
        bar({x, 0, 0}, foot);
    }
    k.ResetTransform();
    k.SetTransform({0, h * 0.75f, d}, Quaternion::Euler(0, 0, 90));
    k.Prism({0, -w, 0}, s, s, 2.0f * w, 6);
    k.ResetTransform();
    return k.Build("goal.frame");
}

std::shared_ptr<engine::Mesh> NetMesh(float w, float h, float d) {
    MeshKit k;
    // The net pattern repeats every unit and a half.
    const float cell = 1.5f;
    auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 e, float uLen, float vLen, Vector3 out) {
        // Dividing lengths by the cell keeps the mesh size equal on panels of different size: a
        // back 14 wide and 3.75 high gets about 9.3 by 2.5 repeats.
        k.QuadUV(a, b, c, e, {0, 0}, {0, vLen / cell}, {uLen / cell, vLen / cell}, {uLen / cell, 0}, out);
    };
    const float hb = h * 0.75f;
    quad({-w, 0, d}, {-w, hb, d}, {w, hb, d}, {w, 0, d}, 2 * w, hb, Vector3::forward());
    // The roof slopes, so its texture length is the slant: a depth of 4 and a drop of 1.25 give
    // about 4.19.
    const float roof = std::hypot(d, h - hb);
    quad({-w, h, 0}, {-w, hb, d}, {w, hb, d}, {w, h, 0}, 2 * w, roof, Vector3::up());
    for (float x : {-w, w}) {
        const Vector3 out{x < 0 ? -1.0f : 1.0f, 0, 0};
        quad({x, 0, 0}, {x, h, 0}, {x, hb, d}, {x, 0, d}, d, h, out);
    }
    return k.Build("goal.net");
}

std::shared_ptr<engine::Mesh> StarMesh() {
    MeshKit k;
    // Ten rim points in the xy plane, a raised centre in front and behind.
    std::array<Vector3, 10> rim;
    for (int i = 0; i < 10; ++i) {
        // Starts at 90 degrees, so the first tip points straight up, then steps by 36. Even points
        // are tips at 0.5 and odd ones notches at 0.22: point 1 lands at about (-0.13, 0.18).
        const float a = engine::Mathf::PI * 0.5f + static_cast<float>(i) * engine::Mathf::PI / 5.0f;
        const float r = i % 2 == 0 ? 0.5f : 0.22f;
        rim[static_cast<size_t>(i)] = {std::cos(a) * r, std::sin(a) * r, 0};
    }
    const Vector3 front{0, 0, -0.18f}, back{0, 0, 0.18f};
    for (int i = 0; i < 10; ++i) {
        const Vector3 a = rim[static_cast<size_t>(i)], b = rim[static_cast<size_t>((i + 1) % 10)];
        const Vector3 mid = (a + b) * 0.5f;
        k.SetColor(Color::white());
        // The last vector leans outwards from the rim and towards -z for the front facets, +z for
        // the back ones.
        k.Tri(front, a, b, Vector3{mid.x, mid.y, -0.6f});
        k.SetColor(Color(0.85f, 0.85f, 0.85f));
        k.Tri(back, a, b, Vector3{mid.x, mid.y, 0.6f});
    }
    return k.Build("star");
}

// Just a flat unit square; the round shape comes from the soft circle texture set in
// BuildShadowDisc.
std::shared_ptr<engine::Mesh> DiscMesh() {
    MeshKit k;
    k.QuadUV({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 0}, {0, 1}, {1, 1},
             {1, 0}, Vector3::up());
    return k.Build("shadow.disc");
}

MeshRenderer* Renderer(GameObject* go, const std::shared_ptr<engine::Mesh>& mesh,
                       const std::shared_ptr<engine::Material>& material) {
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(material);
    return r;
}

}  // namespace

BallModel BuildBall(engine::Transform* parent, float radius) {
    BallModel m;
    m.root = GameObject::Create("Ball Model", parent);
    // The mesh has radius 1, so the scale is the radius itself: 0.7 gives a ball 1.4 across.
    m.root->transform()->SetLocalScale(Vector3::one() * radius);
    m.renderer = Renderer(m.root, ModelsState::Get().MeshOf("ball", BallMesh), Materials::Lit());
    m.renderer->SetCastShadows(true);
    return m;
}

GoalModel BuildGoal(engine::Transform* parent, float halfWidth, float height, float depth, float postRadius) {
    GoalModel m;
    m.root = GameObject::Create("Goal Model", parent);
    // All four measures go into the key, so goals of different sizes do not ask for the same mesh.
    // The text form has six decimals, which makes 7 read "7.000000".
    const std::string key = "goal." + std::to_string(halfWidth) + "." + std::to_string(height) + "." +
                            std::to_string(depth) + "." + std::to_string(postRadius);
    GameObject* frame = GameObject::Create("Frame", m.root->transform());
    m.frame =
        Renderer(frame,
                 ModelsState::Get().MeshOf(
                     key + ".frame", [&] { return GoalFrameMesh(halfWidth, height, depth, postRadius); }),
                 Materials::Lit());
    GameObject* net = GameObject::Create("Net", m.root->transform());
    m.net = Renderer(
        net, ModelsState::Get().MeshOf(key + ".net", [&] { return NetMesh(halfWidth, height, depth); }),
        Materials::Net());
    return m;
}

StarModel BuildStar(engine::Transform* parent, float size) {
    StarModel m;
    m.root = GameObject::Create("Star Model", parent);
    // The tips lie on a circle of diameter 1, so the scale equals the size asked for.
    m.root->transform()->SetLocalScale(Vector3::one() * size);
    m.renderer = Renderer(m.root, ModelsState::Get().MeshOf("star", StarMesh), Materials::Lit());
    return m;
}

engine::MeshRenderer* BuildShadowDisc(engine::Transform* parent) {
    GameObject* go = GameObject::Create("Shadow", parent);
    struct ShadowMaterial {
        std::shared_ptr<engine::Material> m;
    };
    // The local struct serves as the type for the runtime's state, giving one shadow material per
    // runtime that later discs share. Changing its colour would change them all.
    auto& s = engine::Runtime::Current().State<ShadowMaterial>();
    if (!s.m) {
        s.m = engine::Material::Create("UnlitTransparent", "Shadow");
        s.m->SetMainTexture(engine::BuiltinAssets::Get().softCircleTexture());
        s.m->SetColor(Color(0, 0, 0, 0.45f));
    }
    return Renderer(go, ModelsState::Get().MeshOf("shadow.disc", DiscMesh), s.m);
}

}  // namespace Models
