#include "scenes/models/StandModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "pitch/CameraFlash.h"
#include "pitch/Fan.h"
#include "pitch/FieldColorAdjuster.h"
#include "pitch/Stand.h"
#include "scenes/models/Materials.h"
#include "scenes/models/MeshKit.h"
#include "scenes/models/ModelsState.h"
#include "scenes/models/Palette.h"
#include "scenes/models/Textures.h"

namespace Models {

using engine::Color;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Quaternion;
using engine::Vector3;
using Palette::Rgb;

namespace {

// Stand layout, in world units from the stand's origin; -z faces the pitch.
constexpr float kHalfWidth = 46.0f;
constexpr int kTierRows = 10;
constexpr float kRowDepth = 1.9f;
constexpr float kRowRise = 1.3f;
constexpr float kFrontWallHeight = 2.2f;
constexpr float kFrontWallDepth = 0.6f;
constexpr float kSeatSpacing = 1.9f;
constexpr float kWingAngle = 28.0f;
constexpr float kMastHeight = 40.0f;
// The stand is built from equal sections, so the camera's frustum leaves out the ones it cannot see
// and each kind is drawn as one instanced call. Every other section is mirrored, so the crowd does
// not repeat.
constexpr int kCenterSections = 4;
constexpr float kCenterSection = 2.0f * kHalfWidth / kCenterSections;
constexpr int kWingSections = 4;
constexpr float kWingSection = 14.0f;
constexpr float kWingLength = kWingSections * kWingSection;
constexpr int kAnimatedRows = 5;  // the animated fans sit in the front rows of the middle

using MK = MeshKit;
// What the pitch sees of a part of the stand: its front and top (and sides of what stands apart).
constexpr uint8_t kFrontTop = MK::kFaceBack | MK::kFaceUp;
constexpr uint8_t kFrontTopSides = kFrontTop | MK::kFaceLeft | MK::kFaceRight;

float RowFloor(int row) {
    return kFrontWallHeight + static_cast<float>(row) * kRowRise;
}
float RowFront(int row) {
    return kFrontWallDepth + static_cast<float>(row) * kRowDepth;
}
float BackZ() {
    return RowFront(kTierRows);
}
float RoofTop() {
    return RowFloor(kTierRows) + 3.5f;
}
// The roof slopes down towards the pitch: its height at a depth z, and its front and back.
constexpr float kRoofFrontZ = 1.2f;
float RoofBackZ() {
    return BackZ() + 0.6f;
}
float RoofY(float z) {
    const float backY = RoofTop() + 1.5f, frontY = RoofTop() - 0.5f;
    return frontY + (backY - frontY) * (z - kRoofFrontZ) / (RoofBackZ() - kRoofFrontZ);
}

using MeshPtr = std::shared_ptr<engine::Mesh>;

// Tiers, seats, walls and roof between x0 and x1 (section-local).
void Tiers(MeshKit& k, float x0, float x1) {
    const float w = x1 - x0, cx = (x0 + x1) * 0.5f;
    k.SetColor(Palette::kConcrete);
    k.Box({cx, kFrontWallHeight * 0.5f, kFrontWallDepth * 0.5f}, {w, kFrontWallHeight, kFrontWallDepth},
          kFrontTop);
    k.SetColor(Rgb(24, 60, 140));
    k.Box({cx, kFrontWallHeight - 0.35f, -0.01f}, {w, 0.3f, 0.04f}, kFrontTop);
    const int seats = static_cast<int>(w / kSeatSpacing);
    for (int r = 0; r < kTierRows; ++r) {
        const float y = RowFloor(r), z0 = RowFront(r), z1 = RowFront(r + 1);
        k.SetColor(r % 2 ? Palette::kConcrete : Color(0.8f, 0.81f, 0.85f));
        k.Box({cx, y * 0.5f, (z0 + z1) * 0.5f}, {w, y, z1 - z0}, kFrontTop);
        // Seat backs along the row: a seat's sides show only through the narrow gap to the next.
        for (int s = 0; s < seats; ++s) {
            const float x = x0 + (static_cast<float>(s) + 0.5f) * (w / static_cast<float>(seats));
            k.SetColor((s + r) % 7 == 0 ? Palette::kSeatLight : Palette::kSeatBlue);
            k.Box({x, y + 0.35f, z1 - 0.35f}, {kSeatSpacing * 0.75f, 0.7f, 0.14f}, kFrontTop);
            k.Box({x, y + 0.05f, z1 - 0.75f}, {kSeatSpacing * 0.75f, 0.1f, 0.6f}, kFrontTop);
        }
    }
    // The back wall rises to the roof, which rests on it.
    const float backY = RoofY(RoofBackZ());
    k.SetColor(Palette::kConcreteDark);
    k.Box({cx, backY * 0.5f, BackZ() + 0.3f}, {w, backY, 0.6f}, kFrontTop);
    // Roof panels in two greys, so it reads as a lit surface and not as a white band; dark beneath,
    // with a coloured fascia.
    const float frontZ = kRoofFrontZ, backZ = RoofBackZ();
    const float frontY = RoofY(frontZ), topY = RoofY(backZ);
    const int panels = std::max(1, static_cast<int>(std::lround(w / 2.3f)));
    for (int i = 0; i < panels; ++i) {
        const float a = x0 + w * static_cast<float>(i) / static_cast<float>(panels);
        const float b = x0 + w * static_cast<float>(i + 1) / static_cast<float>(panels);
        k.SetColor(i % 2 ? Palette::kRoof : Palette::kRoofPanel);
        k.Quad({a, topY, backZ}, {b, topY, backZ}, {b, frontY, frontZ}, {a, frontY, frontZ},
               Vector3{0, 1, -0.1f});
    }
    k.SetColor(Palette::kRoofUnder);
    k.Quad({x0, topY - 0.3f, backZ}, {x1, topY - 0.3f, backZ}, {x1, frontY - 0.3f, frontZ},
           {x0, frontY - 0.3f, frontZ}, Vector3{0, -1, 0.1f});
    k.SetColor(Rgb(20, 44, 110));
    k.Box({cx, frontY - 0.25f, frontZ - 0.1f}, {w, 1.0f, 0.3f}, kFrontTop | MK::kFaceDown);
    k.SetColor(Rgb(255, 200, 40));
    k.Box({cx, frontY - 0.7f, frontZ - 0.26f}, {w, 0.12f, 0.04f}, MK::kFaceBack);
}

// A seated spectator of the static crowd: legs, shirt, head, seen from the pitch only. A few pixels
// across from the camera, so the head is its front and the hair its front and top.
void StaticFan(MeshKit& k, Vector3 p, Color shirt, Color skin) {
    k.SetColor(Rgb(44, 46, 60));
    k.Box(p + Vector3{0, 0.35f, -0.15f}, {0.6f, 0.7f, 0.5f}, MK::kFaceBack);
    k.SetColor(shirt);
    k.TaperedBox(p + Vector3{0, 0.7f, 0.05f}, {0.66f, 0.42f}, {0.78f, 0.46f}, 0.78f, 0.0f, kFrontTopSides);
    k.SetColor(skin);
    k.Box(p + Vector3{0, 1.74f, 0.05f}, {0.42f, 0.46f, 0.42f}, MK::kFaceBack);
    k.SetColor(Color::Lerp(skin, Rgb(40, 30, 24), 0.75f));
    k.Box(p + Vector3{0, 1.98f, 0.1f}, {0.44f, 0.12f, 0.44f}, kFrontTop);
}

void StaticCrowd(MeshKit& k, float x0, float x1, int firstRow, int lastRow, float fill) {
    ModelsState& rng = ModelsState::Get();
    const int seats = static_cast<int>((x1 - x0) / kSeatSpacing);
    for (int r = firstRow; r <= lastRow; ++r)
        for (int s = 0; s < seats; ++s) {
            if (rng.Value() > fill) continue;
            const float x = x0 + (static_cast<float>(s) + 0.5f) * ((x1 - x0) / static_cast<float>(seats));
            const Color shirt = Palette::kCrowdShirts[static_cast<size_t>(
                rng.Range(0, static_cast<int>(Palette::kCrowdShirts.size())))];
            const Color skin = Palette::kSkinTones[static_cast<size_t>(
                rng.Range(0, static_cast<int>(Palette::kSkinTones.size())))];
            StaticFan(k, {x + rng.Range(-0.15f, 0.15f), RowFloor(r), RowFront(r) + 0.8f}, shirt, skin);
        }
}

// A section of the middle, centred on its origin: the seated crowd fills the rows behind the
// animated fans.
const MeshPtr& CenterSectionMesh() {
    return ModelsState::Get().MeshOf("stand.center", [] {
        MeshKit k;
        const float h = kCenterSection * 0.5f;
        Tiers(k, -h, h);
        StaticCrowd(k, -h, h, kAnimatedRows, kTierRows - 1, 0.82f);
        return k.Build("stand.center");
    });
}

// A section of a wing, centred on its origin, full of seated fans.
const MeshPtr& WingSectionMesh() {
    return ModelsState::Get().MeshOf("stand.wing", [] {
        MeshKit k;
        const float h = kWingSection * 0.5f;
        Tiers(k, -h, h);
        StaticCrowd(k, -h, h, 0, kTierRows - 1, 0.8f);
        return k.Build("stand.wing");
    });
}

// Where a point of the right wing's own space lands in the stand's space.
Vector3 WingPoint(Vector3 local) {
    return Vector3{kHalfWidth, 0, 0} + Quaternion::Euler(0, kWingAngle, 0) * local;
}

// The wedge between the middle and the right wing: a stair of concrete rows, the back wall and
// the roof, so no sky shows through the corner. `side` -1 builds the left one.
void Corner(MeshKit& k, float side) {
    auto P = [side](Vector3 v) { return Vector3{v.x * side, v.y, v.z}; };
    auto edge = [](float y, float z) { return Vector3{kHalfWidth, y, z}; };
    auto wing = [](float y, float z) { return WingPoint({0, y, z}); };
    const Vector3 up = Vector3::up(), front = Vector3::back();
    for (int r = -1; r < kTierRows; ++r) {
        const float top = r < 0 ? kFrontWallHeight : RowFloor(r);
        const float z0 = r < 0 ? 0.0f : RowFront(r), z1 = r < 0 ? kFrontWallDepth : RowFront(r + 1);
        const float below = r < 0 ? 0.0f : (r == 0 ? kFrontWallHeight : RowFloor(r - 1));
        k.SetColor(r % 2 ? Palette::kConcrete : Color(0.8f, 0.81f, 0.85f));
        k.Quad(P(edge(top, z0)), P(edge(top, z1)), P(wing(top, z1)), P(wing(top, z0)), up);
        if (top <= below) continue;
        k.SetColor(Palette::kConcreteDark);
        k.Quad(P(edge(below, z0)), P(edge(top, z0)), P(wing(top, z0)), P(wing(below, z0)), front);
    }
    const float backZ = RoofBackZ(), backY = RoofY(backZ), frontY = RoofY(kRoofFrontZ);
    k.SetColor(Palette::kConcreteDark);
    k.Quad(P(edge(0, BackZ())), P(edge(backY, BackZ())), P(wing(backY, BackZ())), P(wing(0, BackZ())), front);
    k.SetColor(Palette::kRoofPanel);
    k.Quad(P(edge(frontY, kRoofFrontZ)), P(edge(backY, backZ)), P(wing(backY, backZ)),
           P(wing(frontY, kRoofFrontZ)), up);
    k.SetColor(Palette::kRoofUnder);
    k.Quad(P(edge(frontY - 0.3f, kRoofFrontZ)), P(edge(backY - 0.3f, backZ)), P(wing(backY - 0.3f, backZ)),
           P(wing(frontY - 0.3f, kRoofFrontZ)), Vector3::down());
}

// The open end of a wing: a side wall over the profile of its rows, up to the roof.
void WingEnd(MeshKit& k, float side) {
    auto P = [side](Vector3 v) { return Vector3{v.x * side, v.y, v.z}; };
    const float x = kWingLength, backZ = RoofBackZ();
    const Vector3 out = Quaternion::Euler(0, kWingAngle, 0) * Vector3::right();
    k.SetColor(Palette::kConcreteDark);
    k.Quad(P(WingPoint({x, 0, 0})), P(WingPoint({x, kFrontWallHeight + 2.4f, 0})),
           P(WingPoint({x, RoofY(backZ), backZ})), P(WingPoint({x, 0, backZ})), P(out));
}

// Where the floodlight masts stand, behind the stand with their heads over the roof.
Vector3 MastAt(float side) {
    return {side * 34.0f, 0, BackZ() + 5.0f};
}
Quaternion MastTurn(float side) {
    return Quaternion::Euler(0, -side * 20.0f, 0);
}
// The screen stands on the back of the roof.
Vector3 ScreenAt() {
    return {0, RoofY(RoofBackZ()) + 1.6f, BackZ() - 0.6f};
}

// The stand's fixed structure in one mesh: the masts, the screen's frame, the corners between the
// middle and the wings, and the wings' end walls.
const MeshPtr& FrameMesh() {
    return ModelsState::Get().MeshOf("stand.frame", [] {
        MeshKit k;
        for (float side : {-1.0f, 1.0f}) {
            const engine::Matrix4x4 at = engine::Matrix4x4::TRS(MastAt(side), MastTurn(side), Vector3::one());
            k.SetTransform(at);
            k.SetColor(Rgb(150, 156, 170));
            k.Prism({0, 0, 0}, 0.7f, 0.4f, kMastHeight, 6);
            k.SetTransform(at * engine::Matrix4x4::TRS({0, kMastHeight, 0}, Quaternion::Euler(-25, 0, 0),
                                                       Vector3::one()));
            k.SetColor(Rgb(60, 66, 80));
            k.Box({0, 1.8f, 0.25f}, {7.0f, 4.2f, 0.5f});
        }
        k.SetTransform(ScreenAt());
        k.SetColor(Rgb(34, 38, 52));
        k.Box({0, 3.2f, 0.4f}, {19.0f, 6.8f, 0.8f});
        k.Box({-6, -2.0f, 0.5f}, {0.6f, 4.0f, 0.6f});
        k.Box({6, -2.0f, 0.5f}, {0.6f, 4.0f, 0.6f});
        k.ResetTransform();
        for (float side : {-1.0f, 1.0f}) {
            Corner(k, side);
            WingEnd(k, side);
        }
        return k.Build("stand.frame");
    });
}

const MeshPtr& LampsMesh() {
    return ModelsState::Get().MeshOf("stand.lamps", [] {
        MeshKit k;
        k.SetTransform({0, kMastHeight, 0}, Quaternion::Euler(-25, 0, 0));
        k.SetColor(Rgb(255, 250, 226));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 5; ++col)
                k.Box({-2.6f + static_cast<float>(col) * 1.3f, 0.5f + static_cast<float>(row) * 1.3f, -0.02f},
                      {1.0f, 1.0f, 0.1f});
        return k.Build("stand.lamps");
    });
}

const MeshPtr& ApronMesh() {
    return ModelsState::Get().MeshOf("stand.apron", [] {
        MeshKit k;
        // Far past the pitch and the stands, so the ground meets the sky at the horizon.
        const float x = 600.0f, z0 = -600.0f, z1 = 120.0f, tile = 20.0f;
        k.SetColor(Color(0.9f, 0.9f, 0.9f));
        k.QuadUV({-x, 0, z0}, {-x, 0, z1}, {x, 0, z1}, {x, 0, z0}, {-x / tile, z0 / tile},
                 {-x / tile, z1 / tile}, {x / tile, z1 / tile}, {x / tile, z0 / tile}, Vector3::up());
        return k.Build("stand.apron");
    });
}

const MeshPtr& BoardMesh() {
    return ModelsState::Get().MeshOf("stand.board", [] {
        MeshKit k;
        k.QuadUV({-7, 0, 0}, {-7, 1.4f, 0}, {7, 1.4f, 0}, {7, 0, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0},
                 Vector3::back());
        k.SetColor(Rgb(30, 34, 44));
        k.Box({0, 0.7f, 0.1f}, {14.2f, 1.5f, 0.18f});
        return k.Build("stand.board");
    });
}

const MeshPtr& ScreenMesh() {
    return ModelsState::Get().MeshOf("stand.screen", [] {
        MeshKit k;
        k.QuadUV({-9, 0.2f, 0}, {-9, 6.2f, 0}, {9, 6.2f, 0}, {9, 0.2f, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0},
                 Vector3::back());
        return k.Build("stand.screen");
    });
}

// A fan on the tiers: trousers, shirt and arms (tinted by the stand), head apart. The fans are a
// dozen pixels tall from the camera: legs are flat fronts, arms keep their outer side and the shirt
// and head theirs (the fans stand turned a little), 34 triangles in all with the head.
const MeshPtr& FanBodyMesh(int pose) {
    return ModelsState::Get().MeshOf("stand.fan." + std::to_string(pose), [pose] {
        MeshKit k;
        // Seen from the pitch only (the fan's own +z): no backs, no soles.
        constexpr uint8_t seen = MK::kFaceForward | MK::kFaceLeft | MK::kFaceRight;
        k.SetColor(Color(0.3f, 0.3f, 0.36f));
        k.Box({-0.17f, 0.42f, 0}, {0.26f, 0.84f, 0.3f}, MK::kFaceForward);
        k.Box({0.17f, 0.42f, 0}, {0.26f, 0.84f, 0.3f}, MK::kFaceForward);
        k.SetColor(Color::white());
        k.TaperedBox({0, 0.84f, 0}, {0.64f, 0.38f}, {0.76f, 0.42f}, 0.8f, 0.0f, seen | MK::kFaceUp);
        // Arms: down, both up cheering, or one up waving.
        auto arm = [&](float side, bool up) {
            const float x = side * 0.46f;
            const uint8_t faces = MK::kFaceForward | (side < 0 ? MK::kFaceLeft : MK::kFaceRight);
            if (up)
                k.TaperedBox({x + side * 0.08f, 1.55f, 0}, {0.18f, 0.18f}, {0.16f, 0.16f}, 0.75f, 0.0f,
                             faces);
            else
                k.TaperedBox({x, 0.95f, 0}, {0.16f, 0.16f}, {0.19f, 0.19f}, 0.66f, 0.0f, faces);
        };
        arm(-1.0f, pose == 1);
        arm(1.0f, pose >= 1);
        return k.Build("stand.fan." + std::to_string(pose));
    });
}

const MeshPtr& FanHeadMesh() {
    return ModelsState::Get().MeshOf("stand.fanhead", [] {
        MeshKit k;
        k.Box({0, 1.86f, 0}, {0.42f, 0.46f, 0.42f}, MK::kFaceForward | MK::kFaceLeft | MK::kFaceRight);
        k.SetColor(Rgb(60, 44, 34));
        k.Box({0, 2.1f, 0.04f}, {0.45f, 0.12f, 0.45f}, MK::kFaceForward | MK::kFaceUp);
        return k.Build("stand.fanhead");
    });
}

// A four-pointed glint, 0.1 across, facing along the fan's +z (the pitch, once the fan is turned).
const MeshPtr& GlintMesh() {
    return ModelsState::Get().MeshOf("stand.glint", [] {
        MeshKit k;
        const float l = 0.05f, s = 0.012f;
        k.Quad({0, l, 0}, {s, 0, 0}, {0, -l, 0}, {-s, 0, 0}, Vector3::forward());
        k.Quad({l, 0, 0}, {0, -s, 0}, {-l, 0, 0}, {0, s, 0}, Vector3::forward());
        return k.Build("stand.glint");
    });
}

MeshRenderer* Part(const char* name, engine::Transform* parent, const MeshPtr& mesh,
                   const std::shared_ptr<engine::Material>& material, Vector3 pos = {},
                   Quaternion rot = Quaternion::identity()) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPositionAndRotation(pos, rot);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(material);
    return r;
}

std::shared_ptr<engine::Material> TexturedUnlit(const std::shared_ptr<engine::Texture2D>& tex) {
    auto m = engine::Material::Create("Unlit", tex->name());
    m->SetMainTexture(tex);
    return m;
}

}  // namespace

StandModel BuildStand(const StandOptions& options) {
    engine::Runtime& rt = engine::Runtime::Current();
    rt.BeginBuild();
    ModelsState& rng = ModelsState::Get();
    StandModel m;
    m.root = GameObject::Create("Stand");
    engine::Transform* root = m.root->transform();
    auto* stand = m.root->AddComponent<GameField::Stand>();
    stand->SetShiftFromGoal({0, 0, 12});
    stand->SetFanColors({Palette::kCrowdShirts.begin(), Palette::kCrowdShirts.end()});

    MeshRenderer* apron = Part("Ground", root, ApronMesh(), Materials::Ground(), {0, -0.04f, 0});
    auto* adjuster = apron->gameObject()->AddComponent<GameField::FieldColorAdjuster>();
    adjuster->SetRenderer(apron);

    // The middle and both wings in sections; the left wing is the right one mirrored.
    for (int i = 0; i < kCenterSections; ++i) {
        const float x = -kHalfWidth + (static_cast<float>(i) + 0.5f) * kCenterSection;
        MeshRenderer* section = Part("Tiers", root, CenterSectionMesh(), Materials::Lit(), {x, 0, 0});
        if (i % 2) section->transform()->SetLocalScale({-1, 1, 1});
    }
    for (float side : {1.0f, -1.0f}) {
        GameObject* wing = GameObject::Create(side > 0 ? "WingRight" : "WingLeft", root);
        wing->transform()->SetLocalPositionAndRotation({side * kHalfWidth, 0, 0},
                                                       Quaternion::Euler(0, side * kWingAngle, 0));
        wing->transform()->SetLocalScale({side, 1, 1});
        for (int i = 0; i < kWingSections; ++i) {
            MeshRenderer* section = Part("Tiers", wing->transform(), WingSectionMesh(), Materials::Lit(),
                                         {(static_cast<float>(i) + 0.5f) * kWingSection, 0, 0});
            if (i % 2) section->transform()->SetLocalScale({-1, 1, 1});
        }
    }
    Part("Frame", root, FrameMesh(), Materials::Lit());
    for (float side : {-1.0f, 1.0f})
        Part("Lamps", root, LampsMesh(), Materials::Glow(), MastAt(side), MastTurn(side));

    // Boards in front of the stand, and the big screen on the roof.
    for (int i = 0; i < 6; ++i) {
        const float x = -37.5f + static_cast<float>(i) * 15.0f;
        MeshRenderer* board =
            Part("Board", root, BoardMesh(), TexturedUnlit(Textures::BoardTexture(i)), {x, 0, -1.2f});
        m.boards.push_back(board);
    }
    m.screen = Part("Screen", root, ScreenMesh(), TexturedUnlit(Textures::ScreenTexture()),
                    ScreenAt() + Vector3{0, 0, -0.05f});

    // The animated crowd of the middle section.
    const auto& fanMat = Materials::Kit();
    const int columns = std::max(1, options.columns);
    const float span = std::min(2.0f * kHalfWidth - 2.0f, static_cast<float>(columns) * kSeatSpacing);
    for (int r = 0; r < options.rows && r < kAnimatedRows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (rng.Value() < options.emptySeats) continue;
            const float x =
                -span * 0.5f + (static_cast<float>(c) + 0.5f) * (span / static_cast<float>(columns));
            GameObject* fanObject = GameObject::Create("Fan", root);
            fanObject->transform()->SetLocalPositionAndRotation(
                {x + rng.Range(-0.2f, 0.2f), RowFloor(r), RowFront(r) + 0.8f},
                Quaternion::Euler(0, 180.0f + rng.Range(-12.0f, 12.0f), 0));
            auto* fan = fanObject->AddComponent<Effects::Fan>();
            const int pose = rng.Value() < 0.5f ? 0 : (rng.Value() < 0.6f ? 1 : 2);
            MeshRenderer* body = Part("Body", fanObject->transform(), FanBodyMesh(pose), fanMat);
            MeshRenderer* head = Part("Head", fanObject->transform(), FanHeadMesh(), Materials::Lit());
            engine::MaterialPropertyBlock skin;
            skin.SetColor(engine::ShaderIds::Color, Palette::kSkinTones[static_cast<size_t>(rng.Range(
                                                        0, static_cast<int>(Palette::kSkinTones.size())))]);
            head->SetPropertyBlock(skin);
            // The fan faces the pitch: its own +z points at the goal's side.
            MeshRenderer* glint =
                Part("Flash", fanObject->transform(), GlintMesh(), Materials::Glow(), {0.25f, 1.9f, 0.4f});
            auto* flash = glint->gameObject()->AddComponent<Effects::CameraFlash>();
            flash->SetTargetScale({10, 10, 0});
            flash->SetDurations(0.08f, 0.14f);
            fan->SetRenderer(body);
            fan->SetCameraFlash(flash);
            fan->SetJumpShift({0, 0.2f, 0}, {0, 0.8f, 0});
            fan->SetJumpSpeed(3.2f);
            fan->SetJumpDelay(0.1f, 1.6f);
            fan->SetDelayBetweenFlashes(5.0f, 20.0f);
            stand->AddFan(fan);
        }
    }
    rt.EndBuild();
    return m;
}

}  // namespace Models
