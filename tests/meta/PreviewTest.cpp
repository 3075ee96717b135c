/*
 * Drives the menu preview components in a bare runtime: a two-model turntable, random hair and
 * beards, a grayscale effect and a fade curve. The turntable tests store a gender first, call
 * Init, then fire the static GenderSwitchUI events and step frames, reading the result from the
 * rotator's angle and index, each item's Progress and the stored profile value. The hairstyle
 * tests pair a model of disabled renderers with a manager that is reached through static calls, so
 * the manager has to exist before a chooser can draw its colours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "../profile/ProfileHarness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/PointerEventData.h"
#include "meta/hairstyle/HairstyleChooser.h"
#include "meta/hairstyle/HairstyleManager.h"
#include "meta/previews/CircleRotator.h"
#include "meta/previews/GenderSwitchRotator.h"
#include "meta/previews/GenderSwitchUI.h"
#include "meta/previews/GrayscaleEffect.h"
#include "meta/previews/MainMenuPreview.h"
#include "meta/previews/PreviewItem.h"
#include "profile/PlayerProfile.h"

namespace {

using engine::GameObject;
using PlayerControl::PlayerProfile;
using UI::Gender::GenderSwitchUI;

// Steps the current runtime by n frames of 1/60 s, so 60 frames are one second of game time.
void Frames(int n) {
    engine::Runtime::Current().Run(n, 1.0f / 60.0f);
}

// A table with the man at index 0 and the woman at index 1, so the rotator's Idx tells which model
// is in front. The data directory and boot are declared first because members are built in that
// order, before the constructor body creates objects. The constructor leaves out the Init call on
// purpose of order: a test stores "Gender" first and then calls gender->Init().
struct Turntable {
    profiletest::DataDir dir;
    profiletest::Boot boot;
    Previews::CircleRotator* rotator = nullptr;
    Previews::GenderSwitchRotator* gender = nullptr;
    std::vector<Previews::PreviewItem*> items;

    Turntable() {
        auto* table = GameObject::Create("Turntable");
        rotator = table->AddComponent<Previews::CircleRotator>();
        for (bool male : {true, false}) {
            auto* model = GameObject::Create(male ? "Man" : "Woman", table->transform());
            auto* item = model->AddComponent<Previews::PreviewItem>();
            item->_male = male;
            rotator->_items.emplace_back(item);
            items.push_back(item);
        }
        gender = table->AddComponent<Previews::GenderSwitchRotator>();
        gender->_circleRotator = rotator;
        gender->_clockwizeByClick = true;
    }
    static void Tap() { GenderSwitchUI::Click().Fire(nullptr); }
    // Only the sign of dx matters to these tests: negative makes the angle grow, positive makes it
    // shrink.
    static void DragStart(float dx) {
        engine::PointerEventData d;
        d.delta = {dx, 0};
        GenderSwitchUI::BeginDrag().Fire(&d);
    }
    float Angle() const { return rotator->CurrentRotAngle; }
};

TEST(GenderSwitch, ATapTurnsTheOtherModelToTheFrontAndStoresTheChoice) {
    Turntable t;
    PlayerProfile::SetBoolValue("Gender", true);
    t.gender->Init();
    EXPECT_EQ(t.rotator->Idx, 0);
    EXPECT_FLOAT_EQ(t.items[0]->Progress, 1.0f);
    EXPECT_FLOAT_EQ(t.items[1]->Progress, 0.0f);
    Turntable::Tap();
    EXPECT_FALSE(PlayerProfile::GetBoolValue("Gender"));
    // 20 frames are a third of a second, about 67 of the 180 degrees at 200 a second, so both
    // models are caught part of the way. The full half turn takes 0.9 s, or 54 frames, which the
    // 80 frames in total cover.
    Frames(20);
    EXPECT_TRUE(t.rotator->IsRotating());
    EXPECT_GT(t.items[1]->Progress, 0.0f);
    EXPECT_LT(t.items[1]->Progress, 1.0f);
    Frames(60);  // half a turn at 200 degrees a second
    EXPECT_FALSE(t.rotator->IsRotating());
    EXPECT_EQ(t.rotator->Idx, 1);
    EXPECT_FLOAT_EQ(t.items[1]->Progress, 1.0f);
}

TEST(GenderSwitch, TwoQuickTapsTurnOnTheSameWayBackToTheFirstModel) {
    Turntable t;
    PlayerProfile::SetBoolValue("Gender", true);
    t.gender->Init();
    Turntable::Tap();
    // A quarter of a second, about 50 degrees, so the second tap lands well inside the first turn.
    Frames(15);
    const float mid = t.Angle();
    Turntable::Tap();
    EXPECT_TRUE(PlayerProfile::GetBoolValue("Gender"));
    // Clockwise by a tap: the angle only grows until it reaches the first model's angle again.
    float last = mid;
    bool monotonic = true;
    // The cap of 200 frames ends the loop even if the rotation never stops; the checks below then
    // fail instead of the test hanging.
    for (int i = 0; i < 200 && t.rotator->IsRotating(); ++i) {
        Frames(1);
        monotonic = monotonic && t.Angle() >= last - 1e-3f;
        last = t.Angle();
    }
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(t.rotator->Idx, 0);
    EXPECT_FLOAT_EQ(t.items[0]->Progress, 1.0f);
    // From about 50 degrees on to 360 is some 310 degrees. Turning back would end near 0, and so
    // would wrapping the angle at a full turn, so the angle must be left to run past the half turn
    // up to 360.
    EXPECT_GT(last, mid + 300.0f);  // it kept turning the same way round
}

TEST(GenderSwitch, TheStartOfADragPicksTheSenseAndTheRestOfItDoesNothing) {
    Turntable t;
    PlayerProfile::SetBoolValue("Gender", true);
    t.gender->Init();
    Turntable::DragStart(-5.0f);  // leftwards: clockwise, the angle grows
    Frames(5);
    EXPECT_GT(t.Angle(), 0.0f);
    // With the 5 frames before, this is over 1.4 s, enough for the 0.9 s half turn to finish. The
    // drag events that follow therefore meet a resting table, where a new rotation or a second
    // gender switch would show.
    Frames(80);
    engine::PointerEventData d;
    d.delta = {40, 0};
    GenderSwitchUI::Drag().Fire(&d);
    GenderSwitchUI::EndDrag().Fire(&d);
    Frames(5);
    EXPECT_FALSE(t.rotator->IsRotating());
    EXPECT_FALSE(PlayerProfile::GetBoolValue("Gender"));
    const float before = t.Angle();
    Turntable::DragStart(5.0f);  // rightwards: the other way
    Frames(5);
    EXPECT_LT(t.Angle(), before);
}

TEST(GenderSwitch, TheModelArrivingInFrontGetsANewLookAndTheOtherKeepsIts) {
    Turntable t;
    PlayerProfile::SetBoolValue("Gender", true);
    t.gender->Init();
    // Counted after Init and compared as differences, so looks handed out during setup do not
    // matter.
    const int manLooks = t.items[0]->LooksGiven(), womanLooks = t.items[1]->LooksGiven();
    Turntable::Tap();
    Frames(120);
    EXPECT_EQ(t.items[1]->LooksGiven(), womanLooks + 1);
    EXPECT_EQ(t.items[0]->LooksGiven(), manLooks);
    EXPECT_FALSE(PlayerProfile::GetBoolValue("Gender"));
}

// A model with the given numbers of hair and beard renderers, all switched off at the start.
// Whatever is enabled later was therefore enabled by the chooser, and Enabled() counts it.
struct Model {
    GameObject* go;
    Hairstyle::HairstyleChooser* chooser;
    std::vector<engine::MeshRenderer*> hair, beards;
    Model(int hairs, int beardCount) {
        go = GameObject::Create("Model");
        chooser = go->AddComponent<Hairstyle::HairstyleChooser>();
        for (int i = 0; i < hairs; ++i) {
            auto* r = GameObject::Create("Hair", go->transform())->AddComponent<engine::MeshRenderer>();
            r->SetEnabled(false);
            hair.push_back(r);
            chooser->_hairstyles.emplace_back(r);
        }
        for (int i = 0; i < beardCount; ++i) {
            auto* r = GameObject::Create("Beard", go->transform())->AddComponent<engine::MeshRenderer>();
            r->SetEnabled(false);
            beards.push_back(r);
            chooser->_beardStyles.emplace_back(r);
        }
    }
    int Enabled(const std::vector<engine::MeshRenderer*>& rs) const {
        int n = 0;
        for (auto* r : rs)
            n += r->enabled();
        return n;
    }
};

// The woman has a single colour, so a random draw for her has one possible result and can be
// checked exactly. Hair and beard get separate source materials, which keeps their coloured copies
// apart. Callers may drop the returned pointer, since the choosers and tests reach the manager
// through its static calls.
Hairstyle::HairstyleManager* MakeManager() {
    auto* m = GameObject::Create("Hairstyles")->AddComponent<Hairstyle::HairstyleManager>();
    m->_hairColors = {engine::Color::red(), engine::Color::green()};
    m->_hairColors_woman = {engine::Color::blue()};
    m->_hairOriginMaterial = engine::Material::Create("Standard", "Hair");
    m->_beardOriginMaterial = engine::Material::Create("Standard", "Beard");
    return m;
}

TEST(Hairstyles, AModelAlwaysHasHairUnlessAllowedAndABeardIsAlwaysOptional) {
    // A fixed seed repeats the same draws on each run, so the counts over 200 tries cannot pass
    // one time and fail the next.
    engine::Random::InitState(7);
    MakeManager();
    Model m(3, 2);
    int noBeard = 0, withBeard = 0;
    for (int i = 0; i < 200; ++i) {
        m.chooser->ChooseRandom(true);
        EXPECT_EQ(m.Enabled(m.hair), 1);
        EXPECT_LE(m.Enabled(m.beards), 1);
        (m.chooser->CurrentBeardStyle() ? withBeard : noBeard)++;
    }
    EXPECT_GT(noBeard, 0);
    EXPECT_GT(withBeard, 0);
    m.chooser->_allowLackOfHairstyle = true;
    int bald = 0;
    for (int i = 0; i < 200; ++i) {
        m.chooser->ChooseRandom(false);
        bald += m.chooser->CurrentHairstyle() == nullptr;
        // Holds for the bald draws too: a colour is chosen even when no hairstyle is.
        EXPECT_EQ(m.chooser->CurrentColor(), engine::Color::blue());
    }
    EXPECT_GT(bald, 0);
}

TEST(Hairstyles, ColouredMaterialsAreMadeOncePerSourceAndColour) {
    MakeManager();
    auto a = Hairstyle::HairstyleManager::GetHairMaterial(engine::Color::red());
    auto b = Hairstyle::HairstyleManager::GetHairMaterial(engine::Color::red());
    auto c = Hairstyle::HairstyleManager::GetBeardMaterial(engine::Color::red());
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a->color(), engine::Color::red());
    // Three requests but two materials: red hair, asked for twice, and red beard. The source is
    // part of the key as well as the colour.
    EXPECT_EQ(Hairstyle::HairstyleManager::InstancedMaterialCount(), 2u);
}

TEST(Hairstyles, ADestroyedManagerReadsAsNone) {
    // The last manager created is held weakly: once it is gone the calls fall back, never touching it.
    auto* m = MakeManager();
    EXPECT_EQ(Hairstyle::HairstyleManager::Instance(), m);
    engine::Destroy(m->gameObject());
    // Reads as null at once, before the frame that frees the object has run. The calls below then
    // give the fallbacks: magenta for a colour and null for a material.
    EXPECT_EQ(Hairstyle::HairstyleManager::Instance(), nullptr);
    EXPECT_EQ(Hairstyle::HairstyleManager::GetRandomHairColor(true), engine::Color(1, 0, 1, 1));
    EXPECT_EQ(Hairstyle::HairstyleManager::GetHairMaterial(engine::Color::red()), nullptr);
    Frames(2);  // freed at the end of the frame
    // Without a manager the chooser must still pick a hairstyle; only the colour falls back to
    // magenta.
    Model model(2, 0);
    model.chooser->ChooseRandom(true);
    EXPECT_EQ(model.Enabled(model.hair), 1);
    EXPECT_EQ(model.chooser->CurrentColor(), engine::Color(1, 0, 1, 1));
}

TEST(Grayscale, TheAmountFollowsThePowerOnEachMaterialSlotAndKeepsTheSlotsColours) {
    auto* go = GameObject::Create("Model");
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterials({engine::Material::Create(), engine::Material::Create()});
    engine::MaterialPropertyBlock kit;
    kit.SetColor(engine::ShaderIds::Color, engine::Color::red());
    // Set before the effect runs, so the last check shows that the effect adds its amount to the
    // slot's block instead of replacing the block.
    r->SetPropertyBlock(kit, 0);
    auto* g = go->AddComponent<Previews::GrayscaleEffect>();
    g->_amountMin = 0.8f;
    g->_amountMax = 0.0f;
    g->_renderers.emplace_back(r);
    // The amount goes in a straight line from _amountMin at power 0 to _amountMax at power 1, and
    // the minimum may be the larger one: 0.8 + (0 - 0.8) * 0.25 = 0.6.
    g->SetPower(0.25f);
    EXPECT_FLOAT_EQ(g->CurrentAmount(), 0.6f);
    for (int slot = 0; slot < 2; ++slot) {
        engine::MaterialPropertyBlock b;
        r->GetPropertyBlock(b, slot);
        EXPECT_FLOAT_EQ(b.GetFloat(engine::ShaderIds::GrayscaleAmount), 0.6f);
    }
    engine::MaterialPropertyBlock b;
    r->GetPropertyBlock(b, 0);
    EXPECT_EQ(b.GetColor(engine::ShaderIds::Color), engine::Color::red());
}

TEST(FlyUp, TheFaderRisesOverTheLastPartOfTheMoveAndAZeroFadeIsAStep) {
    // The second argument is when the rise starts and the third how long it lasts: at 1.15 the
    // value is (1.15 - 1.0) / 0.3 = 0.5, and it reaches 1 at 1.3.
    EXPECT_FLOAT_EQ(Previews::FlyUpFadeValue(0.5f, 1.0f, 0.3f), 0.0f);
    EXPECT_FLOAT_EQ(Previews::FlyUpFadeValue(1.15f, 1.0f, 0.3f), 0.5f);
    EXPECT_FLOAT_EQ(Previews::FlyUpFadeValue(1.3f, 1.0f, 0.3f), 1.0f);
    // With no fade length the same division would be 0 / 0 at exactly 1.0, which is not a number.
    // The value has to jump from 0 to 1 there instead.
    EXPECT_FLOAT_EQ(Previews::FlyUpFadeValue(0.99f, 1.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Previews::FlyUpFadeValue(1.0f, 1.0f, 0.0f), 1.0f);
    EXPECT_FALSE(std::isnan(Previews::FlyUpFadeValue(1.0f, 1.0f, 0.0f)));
}

}  // namespace
