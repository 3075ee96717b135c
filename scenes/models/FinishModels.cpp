/*
 * Turns the finish celebration into engine objects: a floor collider, three sets of bodies and a
 * coin emitter, tied together by one generator on the root. Dominoes, Towers and Balls work alike:
 * NewSet makes the holder, Model makes a weightless body, the mesh and collider are put on it, and
 * Add registers it with the set last. Domino and crate meshes are looked up by key in ModelsState,
 * so the bodies of a set share one mesh. BuildFinishCelebration runs it all between BeginBuild and
 * EndBuild and gives the sets and coins to the generator.
 */
#include "scenes/models/FinishModels.h"

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "pitch/FinishChildModel.h"
#include "scenes/models/Materials.h"
#include "scenes/models/MeshKit.h"
#include "scenes/models/ModelsState.h"
#include "scenes/models/Palette.h"
#include "scenes/models/PropModels.h"
#include "scenes/models/Textures.h"

namespace Models {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Palette::Rgb;

namespace {

constexpr float kDominoLean = 18.0f;
constexpr Vector3 kDomino{0.5f, 3.0f, 1.6f};
constexpr float kCrate = 1.6f;
constexpr float kBallRadius = 0.7f;
// Models are placed this far apart and off the floor: touching shapes would nudge each other before
// the goal, and a nudge counts as knocked over.
constexpr float kGap = 0.03f;

using MeshPtr = std::shared_ptr<engine::Mesh>;

const MeshPtr& DominoMesh() {
    return ModelsState::Get().MeshOf("finish.domino", [] {
        MeshKit k;
        k.SetColor(Rgb(250, 250, 246));
        k.Box({0, 0, 0}, kDomino);
        k.SetColor(Rgb(24, 26, 34));
        // The dividing line is 0.02 thicker than the slab, so it stands 0.01 proud of both faces
        // instead of lying in the same plane and flickering.
        k.Box({0, 0, 0}, {kDomino.x + 0.02f, 0.08f, kDomino.z * 0.8f});
        // Pips on both faces.
        for (float side : {-1.0f, 1.0f})
            for (Vector3 p : {Vector3{0, 0.9f, 0.4f}, Vector3{0, 0.9f, -0.4f}, Vector3{0, 0.45f, 0},
                              Vector3{0, -0.7f, 0}})
                k.Box({side * (kDomino.x * 0.5f + 0.005f), p.y, p.z}, {0.03f, 0.26f, 0.26f});
        return k.Build("finish.domino");
    });
}

const MeshPtr& CrateMesh() {
    return ModelsState::Get().MeshOf("finish.crate", [] {
        MeshKit k;
        const float h = kCrate * 0.5f;
        k.SetColor(Rgb(214, 160, 96));
        k.Box({0, 0, 0}, Vector3::one() * kCrate);
        // Darker edge planks on every face.
        k.SetColor(Rgb(150, 98, 52));
        // Three directions times four sign pairs give the twelve edges: axis is the way a plank
        // runs, a and b pick which of the four parallel edges it covers. With axis 1, a = 1 and b
        // = -1 it stands upright at x = 0.8, z = -0.8.
        for (int axis = 0; axis < 3; ++axis)
            for (float a : {-1.0f, 1.0f})
                for (float b : {-1.0f, 1.0f}) {
                    Vector3 c, s;
                    if (axis == 0) c = {0, a * h, b * h}, s = {kCrate + 0.04f, 0.22f, 0.22f};
                    if (axis == 1) c = {a * h, 0, b * h}, s = {0.22f, kCrate + 0.04f, 0.22f};
                    if (axis == 2) c = {a * h, b * h, 0}, s = {0.22f, 0.22f, kCrate + 0.04f};
                    k.Box(c, s);
                }
        k.SetColor(Rgb(190, 136, 78));
        k.Box({0, 0, 0}, {kCrate + 0.03f, 0.18f, kCrate + 0.03f});
        return k.Build("finish.crate");
    });
}

// Local x and z are reversed by the half turn, so children placed on a model must allow for it.
// The caller still has to add a shape and a collider.
GameObject* Model(const char* name, engine::Transform* parent, Vector3 localPos, float mass) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPositionAndRotation(localPos, Quaternion::Euler(0, 180, 0));
    go->AddComponent<GameField::FinishChildModel>();
    auto* body = go->AddComponent<engine::Rigidbody>();
    // They wait, weightless, for the celebration's pull.
    body->SetUseGravity(false);
    body->SetMass(mass);
    body->SetDrag(0.05f);
    body->SetAngularDrag(0.2f);
    return go;
}

// Looks up the Rigidbody that Model() put on, so pass a model made there.
void Add(GameField::FinishItems* items, GameObject* model) {
    items->AddModel(model, model->GetComponent<engine::Rigidbody>());
}

GameField::FinishItems* NewSet(const char* name, engine::Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    return go->AddComponent<GameField::FinishItems>();
}

GameField::FinishItems* Dominoes(engine::Transform* parent) {
    GameField::FinishItems* set = NewSet("Dominoes", parent);
    const int count = 12;
    const float spacing = 1.7f;
    for (int i = 0; i < count; ++i) {
        const float x = -spacing * static_cast<float>(count - 1) * 0.5f + spacing * static_cast<float>(i);
        GameObject* model = Model("Domino", set->transform(), {x, 0, 0}, 0.15f);
        // The first one leans into the row (its own -x turns to the row's +x once it faces the pitch).
        const float lean = i == 0 ? kDominoLean : 0.0f;
        // The lean goes on this child, leaving the model itself upright at floor height with
        // nothing but its half turn.
        GameObject* slab = GameObject::Create("Slab", model->transform());
        // For 18 degrees the slab's centre moves to x = -0.46, y = 1.53, which keeps the middle of
        // its foot over the model's origin and its lowest corner kGap above the floor. With no
        // lean the same formula gives x = 0, y = 1.53.
        const float rad = lean * engine::Mathf::Deg2Rad;
        // Raised so the corner it leans on clears the floor.
        slab->transform()->SetLocalPositionAndRotation(
            {-kDomino.y * 0.5f * std::sin(rad),
             kDomino.y * 0.5f * std::cos(rad) + kDomino.x * 0.5f * std::sin(rad) + kGap, 0},
            Quaternion::Euler(0, 0, lean));
        auto* r = slab->AddComponent<engine::MeshRenderer>();
        r->SetMesh(DominoMesh());
        r->SetSharedMaterial(Materials::Lit());
        r->SetCastShadows(true);
        auto* box = slab->AddComponent<engine::BoxCollider>();
        box->SetSize(kDomino);
        Add(set, model);
    }
    return set;
}

// The crates' centres go outwards from x = 4 to 5.68. The upper four average 5.05, past the bottom
// crate's edge at 4.8, so the stack stands just as long as nothing pulls on it.
GameField::FinishItems* Towers(engine::Transform* parent) {
    GameField::FinishItems* set = NewSet("Towers", parent);
    for (float side : {-1.0f, 1.0f}) {
        for (int level = 0; level < 5; ++level) {
            // Each crate overhangs the one below, so together they are past tipping.
            const float x = side * (4.0f + 0.42f * static_cast<float>(level));
            const float y = kCrate * 0.5f + static_cast<float>(level) * (kCrate + kGap) + kGap;
            GameObject* model = Model("Crate", set->transform(), {x, y, 0}, 0.3f);
            auto* r = model->AddComponent<engine::MeshRenderer>();
            r->SetMesh(CrateMesh());
            r->SetSharedMaterial(Materials::Lit());
            r->SetCastShadows(level == 0);
            auto* box = model->AddComponent<engine::BoxCollider>();
            box->SetSize(Vector3::one() * kCrate);
            Add(set, model);
        }
    }
    return set;
}

GameField::FinishItems* Balls(engine::Transform* parent) {
    GameField::FinishItems* set = NewSet("Balls", parent);
    const float d = 2.0f * kBallRadius + kGap;
    for (int layer = 0; layer < 3; ++layer) {
        const int n = 3 - layer;
        // A ball in the hollow of four others sits d / sqrt(2) above them, because it is also d /
        // sqrt(2) away sideways; its centre is then d from theirs and the gap of kGap holds
        // between layers too. The layers are at y = 0.73, 1.74 and 2.75.
        const float y = kBallRadius + kGap + static_cast<float>(layer) * d * 0.70710678f;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const Vector3 p{(static_cast<float>(i) - (n - 1) * 0.5f) * d, y,
                                (static_cast<float>(j) - (n - 1) * 0.5f) * d};
                GameObject* model = Model("Ball", set->transform(), p, 0.3f);
                BallModel ball = BuildBall(model->transform(), kBallRadius);
                ball.renderer->SetCastShadows(layer == 0);
                auto* sphere = model->AddComponent<engine::SphereCollider>();
                sphere->SetRadius(kBallRadius);
                Add(set, model);
            }
    }
    return set;
}

GameObject* CoinBurst(engine::Transform* parent) {
    GameObject* go = GameObject::Create("CoinBurst", parent);
    go->transform()->SetLocalPosition({0, 1.5f, 0});
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main.looping = false;
    ps->main.playOnAwake = false;
    ps->main.duration = 1.2f;
    ps->main.startLifetime = {1.6f, 2.4f};
    ps->main.startSpeed = {9.0f, 15.0f};
    ps->main.startSize = {0.7f, 1.1f};
    ps->main.startRotation = {0.0f, 360.0f};
    ps->main.gravityModifier = 1.6f;
    ps->main.maxParticles = 200;
    ps->shape.type = engine::ParticleSystem::ShapeType::Cone;
    ps->shape.angle = 32.0f;
    ps->shape.radius = 1.5f;
    // A cone opens along +z; the quarter turn points it up.
    ps->shape.rotation = {-90, 0, 0};
    ps->emission.rateOverTime = 0;
    // With no steady rate these 95 coins are the whole burst, well under maxParticles. The last
    // start at 0.55 s, inside the duration of 1.2 s.
    ps->emission.bursts = {{0.0f, 45, 1, 0.01f}, {0.25f, 30, 1, 0.01f}, {0.55f, 20, 1, 0.01f}};
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color =
        engine::Gradient({{0.0f, Color::white()}, {0.8f, Color::white()}, {1.0f, Color(1, 1, 1, 0)}});
    auto material = engine::Material::Create("Particle", "Coin");
    material->SetMainTexture(Textures::CoinTexture());
    ps->rendering.material = material;
    return go;
}

}  // namespace

FinishModel BuildFinishCelebration(engine::Transform* parent) {
    engine::Runtime& rt = engine::Runtime::Current();
    // Pairs with EndBuild below; a return added in between would leave the build open.
    rt.BeginBuild();
    FinishModel m;
    m.root = GameObject::Create("Finish", parent);
    GameObject* floor = GameObject::Create("Floor", m.root->transform());
    auto* ground = floor->AddComponent<engine::BoxCollider>();
    // Half the thickness down, so the top of the floor is at y = 0, the height the sets measure
    // from.
    ground->SetCenter({0, -0.5f, 0});
    ground->SetSize({60.0f, 1.0f, 30.0f});
    m.sets = {Dominoes(m.root->transform()), Towers(m.root->transform()), Balls(m.root->transform())};
    m.coins = CoinBurst(m.root->transform());
    m.generator = m.root->AddComponent<GameField::FinishGenerator>();
    for (GameField::FinishItems* set : m.sets)
        m.generator->AddFinishItems(set);
    m.generator->SetParticleCoin(m.coins);
    rt.EndBuild();
    return m;
}

}  // namespace Models
