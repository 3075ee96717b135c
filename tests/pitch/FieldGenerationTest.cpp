/*
 * Builds pitches from tiny registered templates and checks where the tiles land, what a bad scale
 * or tile length does, and how a discarded pitch is taken up again. The templates and a
 * GenericPooler have to exist before Field::Generate is called, which RegisterField sees to.
 * Generate then lays a goal tile at z 0, looping tiles, a centre tile and more looping tiles
 * towards negative z. The tests read the result back through the Field's own accessors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "framework/GenericPooler.h"
#include "pitch/Field.h"
#include "pitch/FieldBootstrap.h"
#include "pitch/FieldTile.h"

namespace {

using GameField::Field;
using GameField::FieldTile;

// Filled by position in the cases, so {40, 40, 20, 60, 40} means goal 40, centre 40, looping 20,
// then the two distances.
struct Layout {
    float goal, center, looping;  // tile lengths
    float toBottom, endDistance;  // the field template's two distances
};

// The pitch template and its tiles, with the lengths and distances of a case.
void RegisterField(const Layout& l) {
    auto tile = [](float length) {
        // The length is captured by value because the returned factory runs after the outer
        // lambda's parameter is gone.
        return [length] {
            engine::GameObject* go = engine::GameObject::Create("Tile");
            go->AddComponent<FieldTile>()->Configure(length, nullptr);
            return go;
        };
    };
    const engine::Template* goal = engine::TemplateLibrary::Register("Test/Goal", tile(l.goal));
    const engine::Template* center = engine::TemplateLibrary::Register("Test/Center", tile(l.center));
    const engine::Template* looping = engine::TemplateLibrary::Register("Test/Looping", tile(l.looping));
    // Copying the captures keeps the three template pointers and the whole Layout in the factory,
    // so it does not depend on the caller's reference still being valid.
    engine::TemplateLibrary::Register(GameField::FieldBootstrap::kTemplatePath, [=] {
        engine::GameObject* go = engine::GameObject::Create("Field");
        auto* f = go->AddComponent<Field>();
        f->SetTileTemplates(goal, center, looping);
        f->SetCenterTileDistanceFromBottomScreenEdge(l.toBottom);
        f->SetFieldEndDistanceFromCenterTile(l.endDistance);
        return go;
    });
    engine::GameObject::Create("Pools")->AddComponent<Pooling::GenericPooler>();
}

// Local positions are in the pitch's own unscaled space, so the expected values hold whatever
// scale the root carries.
std::vector<float> LoopingZ(const Field& f) {
    std::vector<float> z;
    for (const auto& t : f.LoopingTiles())
        z.push_back(t->transform()->localPosition().z);
    return z;
}

struct Case {
    const char* name;
    Layout layout;
    float minimalLength, scale;
    std::vector<float> looping;  // z of every looping tile, in order of placement
    float centerZ;
};

// In the portrait case looping tiles start at -40 behind the goal tile. The next place, -60, is
// past A = -58.7, so the centre tile goes there. Its length of 40 puts the following tiles at
// -100, -120 and -140, and -160 would be past B = -153.3.
TEST(FieldGeneration, TilesFollowTheGoalBackPastTheRearmostAttacker) {
    const Case cases[] = {
        // A = (-64 - 40 + 60) / 0.75 = -58.7: one tile before the centre; B = -100 - 53.3.
        {"portrait", {40, 40, 20, 60, 40}, 64, 0.75f, {-40, -100, -120, -140}, -60},
        // A = 20 is not below -g: the centre tile follows the goal tile directly.
        {"short level", {40, 40, 20, 60, 40}, 0, 1.0f, {-80, -100}, -40},
        // The defaults: A = (-300 - 10 + 120) = -190 and B = -200 - 110.
        {"defaults",
         {10, 10, 5, 120, 110},
         300,
         1.0f,
         [] {
             std::vector<float> z;
             // Steps of 5 are exact in float, so the strict comparison is reliable: 36 tiles from
             // -10 to -185 here, then 22 from -200 to -305.
             for (float p = -10; p > -190; p -= 5)
                 z.push_back(p);
             for (float q = -200; q > -310; q -= 5)
                 z.push_back(q);
             return z;
         }(),
         -190},
        // Any distance above 0 still ends the pitch with a looping tile; none at all ends it bare.
        {"tiny end", {40, 40, 20, 60, 0.001f}, 0, 1.0f, {-80}, -40},
        {"no end", {40, 40, 20, 60, 0}, 0, 1.0f, {}, -40},
    };
    for (const Case& c : cases) {
        engine::Runtime rt;
        RegisterField(c.layout);
        Field* f = Field::Generate({}, c.minimalLength, c.scale);
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->GoalTile()->transform()->localPosition().z, 0.0f) << c.name;
        EXPECT_FLOAT_EQ(f->CenterTile()->transform()->localPosition().z, c.centerZ) << c.name;
        const std::vector<float> z = LoopingZ(*f);
        // The sizes must match before the loop indexes both vectors.
        ASSERT_EQ(z.size(), c.looping.size()) << c.name;
        for (size_t i = 0; i < z.size(); ++i)
            EXPECT_NEAR(z[i], c.looping[i], 1e-3f) << c.name << " tile " << i;
        EXPECT_EQ(f->transform()->localScale(), (engine::Vector3{c.scale, c.scale, c.scale})) << c.name;
        for (const auto& t : f->LoopingTiles())
            EXPECT_EQ(t->transform()->parent(), f->transform());
    }
}

// A looping length of 0 would not advance the position, and a scale of 0 cannot be divided by. The
// scale falls back to one and each run stops after one tile.
TEST(FieldGeneration, AnUnusableScaleOrTileLengthIsRefusedRatherThanLoopedOn) {
    RegisterField({40, 40, 0, 60, 40});
    // The sink has to be in place before Generate, or the two messages would be missed.
    engine::CapturingLogSink log;
    Field* f = Field::Generate({}, 500, 0.0f);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(log.Contains("pitch scale"));
    EXPECT_TRUE(log.Contains("no length"));
    EXPECT_EQ(f->transform()->localScale(), engine::Vector3::one());
    // The first looping tile ended each run: one before the centre, one after.
    EXPECT_EQ(f->LoopingTiles().size(), 2u);
}

TEST(FieldGeneration, ADecommissionedPitchHandsEveryTileBackAndTheNextOneReusesThem) {
    RegisterField({40, 40, 20, 60, 40});
    Field* first = Field::Generate({}, 64, 0.75f);
    ASSERT_NE(first, nullptr);
    // The pointers are copied out first because Decommission empties the field's own list.
    std::vector<FieldTile*> tiles{first->GoalTile(), first->CenterTile()};
    for (const auto& t : first->LoopingTiles())
        tiles.push_back(t.get());
    const size_t objects = engine::Runtime::Current().liveObjectCount();
    first->Decommission();
    EXPECT_FALSE(first->gameObject()->activeSelf());
    for (FieldTile* t : tiles)
        EXPECT_FALSE(t->gameObject()->activeSelf());
    EXPECT_TRUE(first->LoopingTiles().empty());

    Field* second = Field::Generate({}, 64, 0.75f);
    // The same pointer together with an unchanged object count shows that the root and its six
    // tiles were reused, since equal arguments need equally many tiles.
    EXPECT_EQ(second, first);
    EXPECT_EQ(engine::Runtime::Current().liveObjectCount(), objects);
    second->SetName("Level 5");
    EXPECT_EQ(second->gameObject()->name(), "Field - [Level 5]");
}

// A pooler is present but no template is registered, so the null result comes from the missing
// template, whose path the log must name.
TEST(FieldGeneration, WithoutThePitchTemplateNothingIsBuilt) {
    engine::GameObject::Create("Pools")->AddComponent<Pooling::GenericPooler>();
    engine::CapturingLogSink log;
    EXPECT_EQ(Field::Generate({}, 64, 0.75f), nullptr);
    EXPECT_TRUE(log.Contains("Fields/Field"));
}

}  // namespace
