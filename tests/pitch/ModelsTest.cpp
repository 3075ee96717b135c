// The models made in code: parts where the game and the poser look for them, meshes that are
// valid and face outwards, looks that can be changed the way the game changes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Shader.h"
#include "framework/UpdateManager.h"
#include "pitch/CameraFlash.h"
#include "pitch/Fan.h"
#include "pitch/FieldColorAdjuster.h"
#include "pitch/RandomMaterialSetter.h"
#include "pitch/Stand.h"
#include "scenes/models/FootballerPoser.h"
#include "scenes/models/Palette.h"
#include "scenes/models/PitchTemplates.h"
#include "scenes/models/PropModels.h"
#include "scenes/models/StandModel.h"

namespace {

using engine::Vector3;

// Every triangle of a closed convex-ish part faces away from the part's middle, and the mesh is
// well formed. `center` is where "inside" is.
void ExpectOutward(const engine::Mesh& m, Vector3 center, const char* what) {
    // Validity is asserted first because the loop below indexes vertices without checks of its
    // own. A failed assertion leaves this helper, not the test that called it.
    std::string reason;
    ASSERT_TRUE(m.Validate(&reason)) << what << ": " << reason;
    int inward = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                      c = m.vertices[m.indices[i + 2]];
        // The winding decides the sign. Around the origin, (0,0,1), (1,0,1), (0,1,1) gives the
        // normal (0,0,1), whose dot product with the triangle's middle is 1, so it faces out;
        // swapping two corners gives -1.
        const Vector3 face = Vector3::Cross(b - a, c - a);
        // The comparison is strict, so a triangle without area or seen exactly edge-on is not
        // counted as inward.
        inward += Vector3::Dot(face, (a + b + c) / 3.0f - center) < 0.0f;
    }
    EXPECT_EQ(inward, 0) << what;
}

// Inactive children are included, and a mesh shared by several renderers appears once. The
// pointers own nothing and are good only while something else keeps the meshes.
std::set<const engine::Mesh*> MeshesOf(engine::GameObject* root) {
    std::vector<engine::MeshRenderer*> renderers;
    root->GetComponentsInChildren(renderers, true);
    std::set<const engine::Mesh*> meshes;
    for (auto* r : renderers)
        meshes.insert(r->mesh().get());
    return meshes;
}

TEST(FootballerModel, HasItsNamedPartsOneHairstyleAndTheKitOnItsSlots) {
    engine::GameObject* player = engine::GameObject::Create("Player");
    Models::Kit kit = Models::Kits::Away();
    Models::FootballerOptions options;
    options.number = 23;
    options.hairStyle = 2;
    Models::FootballerModel m =
        Models::BuildFootballer(player->transform(), Models::Gender::Male, kit, options);
    ASSERT_NE(m.root, nullptr);
    EXPECT_EQ(m.root->transform()->parent(), player->transform());
    // These paths are a contract with code that finds parts by name, so renaming or reparenting a
    // part breaks it.
    for (const char* part :
         {"Hips", "Hips/Torso", "Hips/Torso/Head", "Hips/Torso/ArmLeft", "Hips/LegRight/ShinRight"})
        EXPECT_NE(m.root->transform()->Find(part), nullptr) << part;
    ASSERT_EQ(m.hairstyles.size(), static_cast<size_t>(Models::HairstyleCount(Models::Gender::Male)));
    int on = 0;
    // All styles are built and one is enabled. The sum of 1 together with m.hair being entry 2
    // shows that the requested style is the one left on.
    for (auto* r : m.hairstyles)
        on += r->enabled();
    EXPECT_EQ(on, 1);
    EXPECT_EQ(m.hair, m.hairstyles[2]);
    EXPECT_EQ(m.shirtRenderers.front()->GetEffectiveColor(0, engine::ShaderIds::Color), kit.shirt);
    // Shoes use two material slots, the shoe itself in 0 and the laces in 1, so a swapped order
    // would exchange the colours.
    EXPECT_EQ(m.shoeRenderers.front()->GetEffectiveColor(1, engine::ShaderIds::Color), kit.laces);
    EXPECT_EQ(m.shoeRenderers.front()->GetEffectiveColor(0, engine::ShaderIds::Color), kit.shoes);
    // Every skin part wears what the skin setter gives the face.
    ASSERT_NE(m.skinSetter, nullptr);
    // Repeated draws make it likely that the skin really changes, which would expose a part that
    // kept its first material.
    for (int i = 0; i < 10; ++i) {
        m.skinSetter->SetRandom();
        for (auto* r : m.skinRenderers)
            EXPECT_EQ(r->sharedMaterial(), m.skinRenderers.front()->sharedMaterial());
    }
    // About as tall as asked, feet on the ground.
    float top = -1e9f, bottom = 1e9f;
    for (auto* r : m.allRenderers)
        if (r->enabled()) {
            top = std::max(top, r->bounds().max().y);
            bottom = std::min(bottom, r->bounds().min().y);
        }
    // The upper tolerance is wide because hair counts towards the top, while the feet must meet
    // the ground within 0.05.
    EXPECT_NEAR(top, options.height, 0.35f);
    EXPECT_NEAR(bottom, 0.0f, 0.05f);
}

TEST(FootballerModel, WomenHaveTheirOwnStylesAndNoBeards) {
    // A plain colour is passed here where the other tests give a whole Kit.
    Models::FootballerModel m = Models::BuildFootballer(engine::GameObject::Create("P")->transform(),
                                                        Models::Gender::Female, engine::Color::blue());
    EXPECT_EQ(m.hairstyles.size(), static_cast<size_t>(Models::HairstyleCount(Models::Gender::Female)));
    EXPECT_TRUE(m.beardStyles.empty());
    EXPECT_NE(m.hair, nullptr);
}

TEST(FootballerModel, TheMeshesAreValidAndClosedPartsFaceOutwards) {
    Models::FootballerModel m = Models::BuildFootballer(engine::GameObject::Create("P")->transform(),
                                                        Models::Gender::Male, Models::Kits::Home());
    // The footballer's meshes are checked for validity alone. The outward test needs one middle
    // point that all faces look away from, which the ball and the star have at their origin.
    for (const engine::Mesh* mesh : MeshesOf(m.root)) {
        std::string reason;
        EXPECT_TRUE(mesh->Validate(&reason)) << mesh->name() << ": " << reason;
    }
    Models::BallModel ball = Models::BuildBall(engine::GameObject::Create("B")->transform());
    ExpectOutward(*ball.renderer->mesh(), {}, "ball");
    // 12 dark pentagons: 5 panels of 3 triangles each, among 32 panels.
    int dark = 0;
    const auto& mesh = *ball.renderer->mesh();
    // A triangle is judged by the colour of its first vertex, and 12 * 5 * 3 = 180 of them have to
    // be dark. Testing red and blue keeps a panel that is strong in either from counting.
    for (size_t i = 0; i < mesh.indices.size(); i += 3)
        dark += mesh.colors[mesh.indices[i]].r < 0.3f && mesh.colors[mesh.indices[i]].b < 0.3f;
    EXPECT_EQ(dark, 12 * 5 * 3);
    Models::StarModel star = Models::BuildStar(engine::GameObject::Create("S")->transform());
    ExpectOutward(*star.renderer->mesh(), {}, "star");
}

// The poser follows the animator's state: idle at first, run after the Start trigger and half a
// second for the change.
TEST(FootballerPoser, PlaysTheAnimatorsStatesAndLeavesALimpModelAlone) {
    engine::GameObject* player = engine::GameObject::Create("Player");
    Models::FootballerModel m =
        Models::BuildFootballer(player->transform(), Models::Gender::Male, Models::Kits::Away());
    auto* animator = m.root->AddComponent<engine::Animator>();
    animator->SetController(Models::FootballerAnimatorController());
    engine::Runtime::Current().Run(5, 1.0f / 60.0f);
    EXPECT_EQ(m.poser->CurrentClip(), "idle");
    animator->SetTrigger("Start");
    engine::Runtime::Current().Run(30, 1.0f / 60.0f);
    EXPECT_EQ(m.poser->CurrentClip(), "run");
    const engine::Quaternion a = m.legLeft->localRotation();
    engine::Runtime::Current().Run(9, 1.0f / 60.0f);
    // Nine more frames must turn the leg by over 10 degrees, so the clip moves the limbs and is
    // not merely reported by name.
    EXPECT_GT(engine::Quaternion::Angle(a, m.legLeft->localRotation()), 10.0f);
    // Once the animator is off the poser must not write to the bones, or it would fight whatever
    // else moves a limp body. Exact equality is meant here.
    animator->SetEnabled(false);
    const engine::Quaternion frozen = m.legLeft->localRotation();
    engine::Runtime::Current().Run(9, 1.0f / 60.0f);
    EXPECT_EQ(m.legLeft->localRotation(), frozen);
}

// The first two options multiply to the number of fans: 2 * 6 = 12.
TEST(StandModel, FansAreTheStandsAndTheGroundTakesThePitchColour) {
    Models::StandModel s = Models::BuildStand({2, 6, 0.0f});
    auto* stand = s.root->GetComponent<GameField::Stand>();
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->Fans().size(), 12u);
    EXPECT_FALSE(stand->FanBlocks().empty());
    for (const auto& fan : stand->Fans())
        EXPECT_NE(fan->Renderer()->rendererBlock(), nullptr);
    EXPECT_NE(s.root->GetComponentInChildren<GameField::FieldColorAdjuster>(), nullptr);
    EXPECT_FALSE(s.boards.empty());
    for (const engine::Mesh* mesh : MeshesOf(s.root)) {
        std::string reason;
        EXPECT_TRUE(mesh->Validate(&reason)) << mesh->name() << ": " << reason;
    }
}

// What the camera gets of the crowd: each fan in a shirt of the stand's set, its body and head drawn
// where its jump has taken it, its glint drawn only while it flashes.
TEST(StandModel, FansAreDrawnInTheStandsShirtsWhereTheirJumpsTakeThemAndGlintOnlyWhileFlashing) {
    engine::Application::SetScreenSize(1080, 1920);
    // The camera stands in front of the stand and looks at its middle, because the draw list is
    // read as what this camera gets.
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    eye->transform()->SetPosition({0, 9, -70});
    eye->transform()->LookAt({0, 5, 4});
    eye->AddComponent<engine::Camera>()->SetTaggedMain(true);
    engine::NullRenderBackend backend;
    engine::RenderQueue::Get().SetBackend(&backend);
    Models::StandModel s = Models::BuildStand({3, 8, 0.0f});
    auto* stand = s.root->GetComponent<GameField::Stand>();
    ASSERT_EQ(stand->Fans().size(), 24u);

    std::set<std::ptrdiff_t> shirts;
    for (const auto& fan : stand->Fans()) {
        const auto* block = fan->Renderer()->rendererBlock();
        ASSERT_NE(block, nullptr);
        // The colour is looked up by exact equality, so the fan's block has to carry a palette
        // entry unchanged.
        const auto* shirt =
            std::find(Models::Palette::kCrowdShirts.begin(), Models::Palette::kCrowdShirts.end(),
                      block->GetColor(engine::ShaderIds::Color));
        // The search result must be a real entry before it is turned into an index below.
        ASSERT_NE(shirt, Models::Palette::kCrowdShirts.end());
        shirts.insert(shirt - Models::Palette::kCrowdShirts.begin());
    }
    EXPECT_GE(shirts.size(), 3u) << "a crowd of one colour";

    struct Drawn {
        std::vector<Vector3> bodies, heads;
        int glints = 0;
    };
    // Ticks the runtime once and sorts that frame's draw items by mesh name, so the checks below
    // see what was submitted for drawing and not what the transforms claim.
    auto frame = [&] {
        engine::Runtime::Current().Tick(1.0f / 60.0f);
        const engine::FrameDrawList& f = engine::RenderQueue::Get().lastFrame();
        Drawn d;
        for (const engine::DrawItem& it : f.items) {
            const std::string& name = it.mesh->name();
            // Multiplying the origin by the model matrix gives the place in the world where the
            // mesh's own origin is drawn.
            const Vector3 at = it.model.MultiplyPoint3x4(Vector3::zero());
            // Finding the text at position 0 means the name starts with it. The closing dot keeps
            // "stand.fanhead" from counting as a body.
            if (name.rfind("stand.fan.", 0) == 0) d.bodies.push_back(at);
            if (name == "stand.fanhead") d.heads.push_back(at);
            d.glints += name == "stand.glint";
        }
        return d;
    };
    // The limit is on the squared distance, so 1e-6 allows an offset of 0.001 units.
    auto drawnAt = [](const std::vector<Vector3>& drawn, Vector3 p) {
        return std::any_of(drawn.begin(), drawn.end(),
                           [p](Vector3 d) { return Vector3::SqrDistance(d, p) < 1e-6f; });
    };
    auto flashing = [&] {
        int n = 0;
        for (const auto& fan : stand->Fans())
            n += fan->GetComponentInChildren<Effects::CameraFlash>()->Playing();
        return n;
    };

    // Taken before the first update pass, so these are the fans' resting places, against which the
    // jumps are judged later.
    const Drawn before = frame();
    EXPECT_EQ(before.bodies.size(), 24u);
    EXPECT_EQ(before.heads.size(), 24u);
    EXPECT_EQ(before.glints, 0) << "no fan flashes yet";
    // Long enough for every fan to jump many times and to flash at least once.
    std::vector<bool> jumped(stand->Fans().size(), false);
    int flashFrames = 0;
    // 60 * 21 frames make 21 seconds of play.
    for (int i = 0; i < 60 * 21; ++i) {
        // The update pass is called directly here, outside Tick, so the time step is set by hand
        // first.
        engine::Runtime::Current().time.deltaTime = 1.0f / 60.0f;
        UpdateSystem::UpdateManager::RunUpdatePass();
        const Drawn d = frame();
        // Glints are compared with the flashes playing at that moment, so one shown too long or
        // too late fails in the frame where it happens.
        ASSERT_EQ(d.glints, flashing());
        flashFrames += d.glints > 0;
        for (size_t k = 0; k < stand->Fans().size(); ++k) {
            const Vector3 p = stand->Fans()[k]->transform()->position();
            ASSERT_TRUE(drawnAt(d.bodies, p)) << "fan " << k << "'s body left behind at frame " << i;
            ASSERT_TRUE(drawnAt(d.heads, p)) << "fan " << k << "'s head left behind at frame " << i;
            // A fan has jumped once its position matches none of the resting places, not just its
            // own.
            if (!drawnAt(before.bodies, p)) jumped[k] = true;
        }
    }
    EXPECT_EQ(std::count(jumped.begin(), jumped.end(), true), 24);
    EXPECT_GT(flashFrames, 0);
    // The backend is a local object, so the render queue has to let go of it before it is
    // destroyed.
    engine::RenderQueue::Get().SetBackend(nullptr);
}

TEST(PitchTemplates, TheFieldTemplateAndTheNamedPatternsAreThere) {
    const Models::PitchTemplates& t = Models::RegisterPitchTemplates();
    EXPECT_EQ(engine::TemplateLibrary::Find("Fields/Field"), t.field);
    // A second call must return the same set, so registering again does not replace templates that
    // are already in use.
    EXPECT_EQ(&Models::RegisterPitchTemplates(), &t);
    std::set<std::string> names;
    for (const auto& p : Models::BuiltInPatterns()->Patterns()) {
        names.insert(p->Name());
        EXPECT_TRUE(p->IsValid()) << p->Name();
    }
    EXPECT_EQ(names, (std::set<std::string>{"Grass", "Stripes", "Checks", "Diagonal"}));
    // The goal line's top row stays clear, so nothing bleeds past the tile's end.
    const auto& goalLines = Models::BuiltInMarkup()->GoalMarkupTexture();
    // Both samples are taken at mid width: row 0 has to be mostly transparent, and row 3 shows
    // that the line itself is there.
    EXPECT_LT(goalLines->GetPixel(goalLines->width() / 2, 0).a, 0.5f);
    EXPECT_GT(goalLines->GetPixel(goalLines->width() / 2, 3).a, 0.5f);
}

}  // namespace
