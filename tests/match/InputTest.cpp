// The input areas and the pass arrow: presses from the event system and from code, drags, the
// single-finger rule, and the arrow's blink.
#include <gtest/gtest.h>

#include <vector>

#include "PlayersFixtures.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITest.h"
#include "match/ClickableArea.h"
#include "match/DisableMultiTouch.h"
#include "match/DragableArea.h"
#include "match/FootballerArrow.h"

namespace {

using engine::Color;
using engine::Vector2;
using players::Step;

// A full-screen area on an overlay canvas.
template <class Area>
Area* MakeArea() {
    // The whole hierarchy is put together between BeginBuild and EndBuild, and one frame runs
    // before the area is returned, so a test can send presses to it at once.
    engine::Runtime::Current().BeginBuild();
    engine::Canvas* canvas = engine::CreateCanvas("Canvas");
    engine::GameObject* go = engine::GameObject::Create("TapArea", canvas->transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    // Anchors in opposite corners with a size delta of zero stretch the rectangle over the whole
    // canvas. The tests rely on this when they press far from the centre.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    go->AddComponent<engine::Image>()->SetColor(Color::clear().WithAlpha(0.01f));
    go->AddComponent<engine::EventTrigger>();
    Area* area = go->AddComponent<Area>();
    engine::Runtime::Current().EndBuild();
    Step();
    return area;
}

// The middle of a screen of 1080 by 1920.
const Vector2 kCentre{540, 960};

TEST(ClickableAreaTest, APressAndAClickReachTheirEventsWithThePointerData) {
    auto* area = MakeArea<UI::ClickableArea>();
    std::vector<Vector2> downs;
    int clicks = 0;
    engine::ScopedConnection pointerDownSub =
        area->PointerDown.Add([&](engine::PointerEventData* data) { downs.push_back(data->position); });
    engine::ScopedConnection pointerClickSub =
        area->PointerClick.Add([&](engine::PointerEventData*) { ++clicks; });
    // One call gives both the press and the click. The size is asserted before the first element
    // is read, so a lost press fails the test without reading an empty vector.
    engine::ui::PressAt(kCentre);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST(ClickableAreaTest, APressRaisedByCodeArrivesLikeARealOne) {
    auto* area = MakeArea<UI::ClickableArea>();
    int downs = 0;
    engine::ScopedConnection pointerDownSub2 =
        area->PointerDown.Add([&](engine::PointerEventData*) { ++downs; });
    engine::PointerEventData data;
    // The two calls are the two ways in: the one meant for code and the handler the event system
    // uses. Each has to raise PointerDown once, which makes two.
    area->ImitatePointerDown(&data);
    area->OnPointerDown(&data);
    EXPECT_EQ(downs, 2);
}

TEST(ClickableAreaTest, WithMultiTouchOffASecondFingerMakesNoPress) {
    auto* area = MakeArea<UI::ClickableArea>();
    // No frame is stepped between adding this component and the presses, so the setting has to be
    // in force as soon as the component exists.
    engine::GameObject::Create("Input")->AddComponent<UI::DisableMultiTouch>();
    int downs = 0;
    engine::ScopedConnection pointerDownSub3 =
        area->PointerDown.Add([&](engine::PointerEventData*) { ++downs; });
    engine::ui::PointerDown(kCentre, 0);
    // Finger 0 is still down, and this point is inside the full-screen area too. Only the
    // single-finger rule can keep the count at one.
    engine::ui::PointerDown({100, 100}, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_FALSE(engine::EventSystem::current().multiTouchEnabled());
}

TEST(DragableAreaTest, ADragRaisesBeginEveryMoveAndEnd) {
    auto* area = MakeArea<UI::DragableArea>();
    int begins = 0, drags = 0, ends = 0;
    engine::ScopedConnection beginDragSub = area->BeginDrag.Add([&](engine::PointerEventData*) { ++begins; });
    engine::ScopedConnection dragSub = area->Drag.Add([&](engine::PointerEventData*) { ++drags; });
    engine::ScopedConnection endDragSub = area->EndDrag.Add([&](engine::PointerEventData*) { ++ends; });
    engine::ui::Drag({300, 900}, {800, 900}, 4);
    EXPECT_EQ(begins, 1);
    // The drag is made in four moves. The bound of three leaves room for one that is spent on
    // starting the drag.
    EXPECT_GE(drags, 3);
    EXPECT_EQ(ends, 1);
}

// Gives each test an arrow over a child model with a bluish shared material and white as the peak
// of the blink. The normal colour is read from the arrow after its first frame, and the tests
// compare it with the colour its material has now.
class FootballerArrowTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Current().BeginBuild();
        engine::GameObject* go = engine::GameObject::Create("Arrow");
        auto* model = engine::GameObject::Create("Model", go->transform());
        auto* r = model->AddComponent<engine::MeshRenderer>();
        auto shared = engine::Material::Create("Standard", "Arrow");
        // Red starts at 0.2 and has the longest way to white, so it shows the progress of a blink
        // best. Blue is already at 1 and would show none.
        shared->SetColor(Color(0.2f, 0.4f, 1.0f));
        r->SetSharedMaterial(shared);
        arrow = go->AddComponent<UI::FootballerArrow>();
        arrow->SetTargetBlinkColor(Color::white());
        engine::Runtime::Current().EndBuild();
        Step();
        initial = arrow->InitialBlinkColor();
    }
    Color Now() const { return arrow->Material()->color(); }
    // Alpha is left out of the comparison.
    static void ExpectColor(Color a, Color b) {
        EXPECT_NEAR(a.r, b.r, 1e-3f);
        EXPECT_NEAR(a.g, b.g, 1e-3f);
        EXPECT_NEAR(a.b, b.b, 1e-3f);
    }

    UI::FootballerArrow* arrow = nullptr;
    Color initial;
};

TEST_F(FootballerArrowTest, ABlinkGoesToThePeakAndBackHalfwayAtHalfOfEachPhase) {
    ExpectColor(initial, Color(0.2f, 0.4f, 1.0f));
    // How far from the normal colour towards the peak (red channel).
    auto towardsPeak = [&] { return (Now().r - initial.r) / (1.0f - initial.r); };
    // The share is worked out from red alone: a red of 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5.
    // Each phase lasts 0.1 s, or six frames.
    arrow->Blink();
    Step(3);  // half of the 0.1 s way in
    EXPECT_NEAR(towardsPeak(), 0.5f, 1e-3f);
    // Half of the way out, give or take the frame the way in may end late by.
    Step(6);
    // One frame is a sixth of a phase, so a way in that ends one frame late shifts the share by
    // 1/6.
    EXPECT_NEAR(towardsPeak(), 0.5f, 1.0f / 6.0f + 1e-3f);
    // By now 19 frames have passed and the two phases need 12, so the blink is over even with late
    // frames.
    Step(10);
    ExpectColor(Now(), initial);
    EXPECT_FALSE(arrow->IsBlinking());
}

TEST_F(FootballerArrowTest, ABlinkDuringABlinkStartsAgainFromTheNormalColour) {
    arrow->Blink();
    Step(5);
    arrow->Blink();
    // No frame runs between the second Blink and this check, so Blink itself must put the normal
    // colour back. After five frames the first blink was about five sixths of the way to white.
    ExpectColor(Now(), initial);
    Step(3);
    // Halfway from (0.2, 0.4, 1.0) to white is (0.6, 0.7, 1.0). A blink that went on from the old
    // colour would be nearer to white here.
    ExpectColor(Now(), Color::Lerp(initial, Color::white(), 0.5f));
}

TEST_F(FootballerArrowTest, HidingMidBlinkLeavesTheNormalColourAndAHiddenArrowDoesNotBlink) {
    arrow->Blink();
    Step(3);
    // Hide has to restore the colour itself, since the check follows without a frame in between.
    arrow->Hide();
    ExpectColor(Now(), initial);
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    // The arrow is inactive at this point, so the call must leave no blink behind that would start
    // when Show makes it active again.
    arrow->Blink();
    EXPECT_FALSE(arrow->IsBlinking());
    arrow->Show();
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
}

TEST_F(FootballerArrowTest, TheSameColourIsWrittenOnlyOnce) {
    // The material's version number stands in for the writes. It has to change with the first red
    // and stay the same with the second, although both calls pass through the same method.
    const uint32_t before = arrow->Material()->version();
    arrow->SetMaterialBlinkColor(Color::red());
    const uint32_t once = arrow->Material()->version();
    arrow->SetMaterialBlinkColor(Color::red());
    EXPECT_NE(once, before);
    EXPECT_EQ(arrow->Material()->version(), once);
}

TEST_F(FootballerArrowTest, TheArrowTintsItsOwnMaterialOnly) {
    auto* renderer = arrow->GetComponentInChildren<engine::Renderer>();
    arrow->SetMaterialBlinkColor(Color::red());
    // The colour is read from the renderer's own slot, so the tint is known to reach what is
    // drawn. The name check then shows that the slot no longer holds the shared material called
    // "Arrow".
    ExpectColor(renderer->sharedMaterials()[0]->color(), Color::red());
    EXPECT_NE(arrow->Material()->name(), "Arrow");
}

}  // namespace
