/*
 * Checks how a level's request for a pattern and a colour becomes the three property sets that
 * dress the goal, centre and looping tiles. The fixture starts a FieldSystem with two built-in
 * patterns and goal markings, and Configure then fires GameConfigLoaded to give it a palette and
 * remote patterns. Requests go through the static FindRequestedField, which rewrites sets held by
 * the system and records the current colour. FieldColorAdjuster picks that colour up at its own
 * moments, so the order of request and event matters in its test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "content/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "framework/Hub.h"
#include "pitch/FieldColorAdjuster.h"
#include "pitch/FieldSystem.h"

namespace {

using Data::Fields::FieldPatternData;
using GameField::FieldSystem;

// The textures are told apart by name alone, so their size does not matter.
std::shared_ptr<engine::Texture2D> Tex(const char* name) {
    return std::make_shared<engine::Texture2D>(2, 2, name);
}

// The second number of each tiling differs by tile kind (2, 3, 4), so a value written to the wrong
// set shows up.
std::shared_ptr<const FieldPatternData> Pattern(const std::string& name, const char* tex) {
    auto p = std::make_shared<FieldPatternData>(name);
    p->SetGoalTile(Tex(tex), {1, 2, 0, 0});
    p->SetCenterTile(Tex(tex), {1, 3, 0, 0});
    p->SetLoopingTile(Tex(tex), {1, 4, 0.5f, 0});
    return p;
}

const std::vector<uint8_t> kPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
    0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x38,
    0x71, 0xe2, 0xc4, 0x7f, 0x10, 0x66, 0x80, 0x31, 0x00, 0x77, 0x04, 0x0d, 0x5d, 0x5c, 0x3b,
    0x25, 0x5f, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The three textures share one byte buffer and one path. The tests later recognise a decoded
// texture by that path, for example "textures/Grass.png".
Configs::FieldPatternEntry Remote(const std::string& name, std::vector<uint8_t> png) {
    Configs::FieldPatternEntry e;
    e.Name = name;
    auto bytes = std::make_shared<const std::vector<uint8_t>>(std::move(png));
    e.GoalTileTexture = {"textures/" + name + ".png", bytes};
    e.CenterTileTexture = {"textures/" + name + ".png", bytes};
    e.LoopingTileTexture = {"textures/" + name + ".png", bytes};
    return e;
}

class FieldSystemTest : public testing::Test {
protected:
    void SetUp() override {
        auto list = std::make_shared<Data::Fields::FieldPatternList>();
        list->Add(Pattern("Grass", "builtin grass"));
        list->Add(Pattern("Checks", "builtin checks"));
        auto markup = std::make_shared<Data::Fields::FieldMarkupData>();
        // Markings are given for the goal tile alone, which lets a test see that the centre set
        // gets no secondary texture.
        markup->SetGoalMarkup(Tex("goal lines"), {1, 1, 0, 0.25f});
        system = engine::GameObject::Create("FieldSystem")->AddComponent<FieldSystem>(list, markup);
    }
    // An empty remote list leaves the configuration without any pattern list, while an empty
    // colour list is still passed on and brings the fallback colour back.
    void Configure(std::vector<engine::Color> colors, std::vector<Configs::FieldPatternEntry> remote = {}) {
        auto config = std::make_shared<Configs::GameConfig>();
        config->SetFieldColors(std::move(colors));
        if (!remote.empty()) {
            auto patterns = std::make_shared<Configs::FieldPatternListData>();
            patterns->Patterns = std::move(remote);
            config->SetServerOnlyPatterns(patterns);
        }
        Data::Hub::GameConfigLoaded().Fire(config);
    }
    // The name counts only when customPattern is true, and the colour only when randomColor is
    // false. The red default therefore must not appear in tests of random colours.
    static Configs::FieldData Ask(bool customPattern, std::string name, bool randomColor,
                                  engine::Color color = engine::Color::red()) {
        Configs::FieldData d;
        d.CustomPattern = customPattern;
        d.PatternName = std::move(name);
        d.RandomizedColor = randomColor;
        d.CustomColor = color;
        return d;
    }
    // A missing texture reads as an empty name, so a comparison fails with a readable message
    // instead of dereferencing null.
    static std::string TextureName(const engine::MaterialPropertyBlock& b,
                                   int id = engine::ShaderIds::MainTex) {
        const auto& t = b.GetTexture(id);
        return t ? t->name() : "";
    }
    FieldSystem* system = nullptr;
};

TEST_F(FieldSystemTest, TheRequestedPatternAndColourFillTheThreeSets) {
    // The result is kept by reference because the test later looks for a second request's changes
    // through it.
    GameField::FieldGenerationData& d =
        FieldSystem::FindRequestedField(Ask(true, "Checks", false, engine::Color::blue()));
    EXPECT_EQ(TextureName(d.GoalFieldBlock), "builtin checks");
    EXPECT_EQ(d.CenterFieldBlock.GetVector(engine::ShaderIds::MainTexST), (engine::Vector4{1, 3, 0, 0}));
    EXPECT_EQ(d.LoopingFieldBlock.GetVector(engine::ShaderIds::MainTexST), (engine::Vector4{1, 4, 0.5f, 0}));
    EXPECT_EQ(d.LoopingFieldBlock.GetColor(engine::ShaderIds::MainColor), engine::Color::blue());
    EXPECT_EQ(FieldSystem::CurrentFieldColor(), engine::Color::blue());
    // Markings were put in at start, for the kinds that have them.
    EXPECT_EQ(TextureName(d.GoalFieldBlock, engine::ShaderIds::SecondaryTex), "goal lines");
    EXPECT_EQ(d.GoalFieldBlock.GetVector(engine::ShaderIds::SecondaryTexST),
              (engine::Vector4{1, 1, 0, 0.25f}));
    EXPECT_FALSE(d.CenterFieldBlock.HasProperty(engine::ShaderIds::SecondaryTex));
    // The system's own sets: a later request changes the same objects.
    EXPECT_EQ(&FieldSystem::FindRequestedField(Ask(true, "Grass", false)), &d);
    EXPECT_EQ(TextureName(d.GoalFieldBlock), "builtin grass");
}

// Both a name that is not in the list and a request without a custom pattern lead to a random
// draw. Comparing whole sets demands that both built-in patterns turn up in the 80 draws and that
// nothing else does.
TEST_F(FieldSystemTest, UnknownOrUnaskedPatternsAreDrawnAtRandom) {
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        seen.insert(
            TextureName(FieldSystem::FindRequestedField(Ask(true, "Moon Dust", false)).GoalFieldBlock));
        seen.insert(TextureName(FieldSystem::FindRequestedField(Ask(false, "Grass", false)).GoalFieldBlock));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"builtin grass", "builtin checks"}));
}

// Before any configuration there is no palette, so the fallback is used. With red and yellow
// configured, the green channel is enough to tell the two apart, as red has 0 there. The last step
// shows that a new configuration replaces the palette: an empty one leads back to the fallback.
TEST_F(FieldSystemTest, RandomColoursComeFromThePaletteOrTheFallback) {
    EXPECT_EQ(FieldSystem::FindRequestedField(Ask(false, "", true))
                  .GoalFieldBlock.GetColor(engine::ShaderIds::MainColor),
              FieldSystem::kFallbackColor);
    Configure({engine::Color::red(), engine::Color::yellow()});
    std::set<float> greens;
    for (int i = 0; i < 30; ++i)
        greens.insert(FieldSystem::FindRequestedField(Ask(false, "", true))
                          .GoalFieldBlock.GetColor(engine::ShaderIds::MainColor)
                          .g);
    EXPECT_EQ(greens, (std::set<float>{0.0f, engine::Color::yellow().g}));
    Configure({});
    EXPECT_EQ(FieldSystem::FindRequestedField(Ask(false, "", true))
                  .GoalFieldBlock.GetColor(engine::ShaderIds::MainColor),
              FieldSystem::kFallbackColor);
}

// Two built-in patterns and one remote make three. A lookup by name finds the remote one, but the
// random draw runs over the whole list and can still give the built-in of the same name. With even
// odds of one in three, 60 draws miss a given pattern about three times in a hundred billion runs.
TEST_F(FieldSystemTest, ARemotePatternOfABuiltInNameWinsTheLookupAndBothStayDrawable) {
    Configure({}, {Remote("Grass", kPng)});
    EXPECT_EQ(TextureName(FieldSystem::FindRequestedField(Ask(true, "Grass", false)).GoalFieldBlock),
              "textures/Grass.png");
    EXPECT_EQ(system->AllPatterns().size(), 3u);
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i)
        seen.insert(system->RandomPattern()->GoalTileTexture()->name());
    EXPECT_EQ(seen.count("builtin grass"), 1u);
    EXPECT_EQ(seen.count("textures/Grass.png"), 1u);
    // Patterns accumulate over configurations.
    Configure({}, {Remote("Grass", kPng)});
    // The same name is added again rather than replaced, so the count goes from three to four.
    EXPECT_EQ(system->AllPatterns().size(), 4u);
}

TEST_F(FieldSystemTest, ARemotePatternThatDoesNotDecodeIsLeftOutWithAReason) {
    engine::CapturingLogSink log;
    // The broken entry comes first, which shows that one failed decode does not stop the entries
    // after it.
    Configure({}, {Remote("Broken", {0x89, 'P', 'N', 'G', 1, 2, 3}), Remote("Fine", kPng)});
    EXPECT_EQ(system->FindPattern("Broken"), nullptr);
    ASSERT_NE(system->FindPattern("Fine"), nullptr);
    EXPECT_EQ(system->FindPattern("Fine")->GoalTileTexture()->width(), 2);
    // Repeat wrapping lets a tiling above one draw the picture again instead of stretching its
    // edge pixels.
    EXPECT_TRUE(system->FindPattern("Fine")->GoalTileTexture()->repeat);
    EXPECT_TRUE(log.Contains("\"Broken\""));
}

// The adjuster copies the current pitch colour when it is added, when it is switched on again and
// when a level starts. A request alone changes nothing on the ground, hence blue stays after
// yellow has been asked for.
TEST_F(FieldSystemTest, ColourAdjustersFollowThePitchColourOnEveryLevelStart) {
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    auto* r = ground->AddComponent<engine::MeshRenderer>();
    r->SetMesh(engine::MeshBuilder::Primitive(engine::PrimitiveType::Plane));
    FieldSystem::FindRequestedField(Ask(false, "", false, engine::Color::blue()));
    ground->AddComponent<GameField::FieldColorAdjuster>();
    // Without a property block the lambda gives clear, so an adjuster that wrote nothing fails the
    // comparison instead of crashing.
    auto color = [r] {
        return r->rendererBlock() ? r->rendererBlock()->GetColor(engine::ShaderIds::Color)
                                  : engine::Color::clear();
    };
    EXPECT_EQ(color(), engine::Color::blue());
    FieldSystem::FindRequestedField(Ask(false, "", false, engine::Color::yellow()));
    EXPECT_EQ(color(), engine::Color::blue());
    Data::Hub::LevelStarted().Fire();
    EXPECT_EQ(color(), engine::Color::yellow());
    FieldSystem::FindRequestedField(Ask(false, "", false, engine::Color::red()));
    // No level start is fired here; becoming active again is what brings the ground from yellow to
    // red.
    ground->SetActive(false);
    ground->SetActive(true);
    EXPECT_EQ(color(), engine::Color::red());
}

// A plain TEST, so no fixture creates a system. The caller still gets usable sets with the colour
// filled in, and two requests must leave one error between them.
TEST(FieldSystemMissing, WithoutASystemTheSetsCarryTheColourAndTheFaultIsLoggedOnce) {
    engine::CapturingLogSink log;
    Configs::FieldData d;
    d.RandomizedColor = false;
    d.CustomColor = engine::Color::blue();
    FieldSystem::FindRequestedField(d);
    GameField::FieldGenerationData& sets = FieldSystem::FindRequestedField(d);
    EXPECT_EQ(sets.CenterFieldBlock.GetColor(engine::ShaderIds::MainColor), engine::Color::blue());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
