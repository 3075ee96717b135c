/*
 * Turns the layout constants into the pitch's templates and the data its field system starts with,
 * kept in one state object per runtime and made on first request. Registration stores the three
 * tile templates first; the field template's factory reads them back from that state when it runs
 * and hands them to the field. Patterns and markings take a separate path: they are filled from
 * the textures, cached, and passed to the field system as it is added to its object.
 */
#include "scenes/models/PitchTemplates.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "pitch/Field.h"
#include "pitch/FieldBootstrap.h"
#include "pitch/FieldTile.h"
#include "scenes/models/Materials.h"
#include "scenes/models/MeshKit.h"
#include "scenes/models/ModelsState.h"
#include "scenes/models/PitchLayout.h"
#include "scenes/models/Textures.h"

namespace Models {

using engine::GameObject;
using engine::Vector3;
namespace L = PitchLayout;

namespace {

struct PitchState {
    bool registered = false;
    PitchTemplates templates;
    std::shared_ptr<const Data::Fields::FieldPatternList> patterns;
    std::shared_ptr<const Data::Fields::FieldMarkupData> markup;
};
// Looks the state up on each call, so a factory that runs later gets the state of the runtime
// current at that moment.
PitchState& S() {
    return engine::Runtime::Current().State<PitchState>();
}

// A flat tile reaching `length` back along -z from its origin, uv 0..1 over it.
std::shared_ptr<engine::Mesh> TileMesh(float length) {
    MeshKit k;
    const float w = L::kWidth * 0.5f;
    // v is 1 along the origin's edge and 0 along the far one; u goes from 0 at x = -50 to 1 at x =
    // 50.
    k.QuadUV({-w, 0, -length}, {-w, 0, 0}, {w, 0, 0}, {w, 0, -length}, {0, 0}, {0, 1}, {1, 1}, {1, 0},
             Vector3::up());
    return k.Build("pitch.tile." + std::to_string(static_cast<int>(length)));
}

GameObject* BuildTile(const char* name, float length) {
    GameObject* root = GameObject::Create(name);
    auto* tile = root->AddComponent<GameField::FieldTile>();
    GameObject* grass = GameObject::Create("Grass", root->transform());
    auto* r = grass->AddComponent<engine::MeshRenderer>();
    // The key holds the length cut to a whole number and matches the mesh name in TileMesh: 40
    // gives "pitch.tile.40", which the goal and centre tiles both ask for. Lengths need different
    // whole parts to get separate meshes.
    r->SetMesh(ModelsState::Get().MeshOf("pitch.tile." + std::to_string(static_cast<int>(length)),
                                         [length] { return TileMesh(length); }));
    r->SetSharedMaterial(Materials::Pitch());
    tile->Configure(length, r);
    GameObject* start = GameObject::Create("Start", root->transform());
    GameObject* end = GameObject::Create("End", root->transform());
    // Start stays at the root's origin and End lies a full length back, so the gap between the
    // markers equals the length given to Configure.
    end->transform()->SetLocalPosition({0, 0, -length});
    tile->StartMarker = start->transform();
    tile->EndMarker = end->transform();
    return root;
}

// Stripes and checks line up across tiles: every texture spans one stripe period both ways.
engine::Vector4 Tiling(float length) {
    // Repeats over the tile's 0..1 uv: 100 / 20 = 5 across, and 40 / 20 = 2 along a goal tile or
    // 20 / 20 = 1 along a looping one. A length that is no multiple of the period would cut a
    // stripe at the seam.
    return {L::kWidth / L::kStripePeriod, length / L::kStripePeriod, 0, 0};
}

}  // namespace

std::shared_ptr<const Data::Fields::FieldPatternList> BuiltInPatterns() {
    PitchState& s = S();
    if (!s.patterns) {
        auto list = std::make_shared<Data::Fields::FieldPatternList>();
        for (int i = 0; i < static_cast<int>(Textures::Grass::Count); ++i) {
            const auto kind = static_cast<Textures::Grass>(i);
            auto p = std::make_shared<Data::Fields::FieldPatternData>(Textures::GrassName(kind));
            const auto& tex = Textures::GrassTexture(kind);
            p->SetGoalTile(tex, Tiling(L::kGoalTileLength));
            p->SetCenterTile(tex, Tiling(L::kCenterTileLength));
            p->SetLoopingTile(tex, Tiling(L::kLoopingTileLength));
            list->Add(std::move(p));
        }
        // The cache is set after the loop, as a pointer to const, so its holders share one
        // finished list.
        s.patterns = std::move(list);
    }
    return s.patterns;
}

std::shared_ptr<const Data::Fields::FieldMarkupData> BuiltInMarkup() {
    PitchState& s = S();
    if (!s.markup) {
        auto m = std::make_shared<Data::Fields::FieldMarkupData>();
        m->SetGoalMarkup(Textures::MarkupTexture(Textures::Markup::Goal));
        m->SetCenterMarkup(Textures::MarkupTexture(Textures::Markup::Center));
        m->SetLoopingMarkup(Textures::MarkupTexture(Textures::Markup::Looping));
        s.markup = std::move(m);
    }
    return s.markup;
}

const PitchTemplates& RegisterPitchTemplates() {
    PitchState& s = S();
    if (s.registered) return s.templates;
    s.registered = true;
    PitchTemplates& t = s.templates;
    t.goalTile = engine::TemplateLibrary::Register("Fields/GoalTile",
                                                   [] { return BuildTile("GoalTile", L::kGoalTileLength); });
    t.centerTile = engine::TemplateLibrary::Register(
        "Fields/CenterTile", [] { return BuildTile("CenterTile", L::kCenterTileLength); });
    t.loopingTile = engine::TemplateLibrary::Register(
        "Fields/LoopingTile", [] { return BuildTile("LoopingTile", L::kLoopingTileLength); });
    t.field = engine::TemplateLibrary::Register(GameField::FieldBootstrap::kTemplatePath, [] {
        // Read when the factory runs, not captured, so the three tile assignments above must come
        // before the first field is built.
        const PitchTemplates& tt = S().templates;
        GameObject* root = GameObject::Create("Field");
        auto* field = root->AddComponent<GameField::Field>();
        field->SetTileTemplates(tt.goalTile, tt.centerTile, tt.loopingTile);
        field->SetCenterTileDistanceFromBottomScreenEdge(L::kCenterTileDistanceFromBottomScreenEdge);
        field->SetFieldEndDistanceFromCenterTile(L::kFieldEndDistanceFromCenterTile);
        return root;
    });
    return t;
}

GameField::FieldSystem* AddFieldSystem(GameObject* go) {
    return go->AddComponent<GameField::FieldSystem>(BuiltInPatterns(), BuiltInMarkup());
}

}  // namespace Models
