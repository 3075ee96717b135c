/*
 * Follows pointer input from the raw position to the handler that receives it. The first part
 * settles which graphic is hit when buttons, groups, masks and canvases overlap; the second
 * records the order of events that a gesture produces. World-space canvases are then hit through
 * camera functions or a real camera, and finally objects are pressed by name. Most input goes
 * through helpers that act at once, while queued input waits for a runtime tick.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UITest.h"

namespace {
using namespace engine;

// Two overlapping buttons on one canvas, "Back" drawn first and "Front" over it; they overlap
// around (250, 250).
class OverlappingButtons : public testing::Test {
protected:
    // Back spans 100 to 300 on both axes and Front 200 to 400. So (150, 150) is over Back alone,
    // (350, 350) over Front alone, and the overlap point over both.
    void SetUp() override {
        canvas = uitest::ScreenCanvas();
        back = uitest::ButtonBox("Back", canvas->transform(), {100, 100}, {200, 200}, &backClicks);
        front = uitest::ButtonBox("Front", canvas->transform(), {200, 200}, {200, 200}, &frontClicks);
    }
    Canvas* canvas = nullptr;
    Button* back = nullptr;
    Button* front = nullptr;
    int backClicks = 0, frontClicks = 0;
    const Vector2 overlap{250, 250};
};

// One change to the scene and the clicks each button should then have after a single press on the
// overlap.
struct HitCase {
    const char* name;
    std::function<void(Button* front, Canvas* canvas)> change;
    int backClicks, frontClicks;
};

// OverlappingButtons already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HitOrder : public OverlappingButtons, public testing::WithParamInterface<HitCase> {};

TEST_P(HitOrder, TheTopmostTouchableGraphicTakesThePress) {
    GetParam().change(front, canvas);
    ui::PressAt(overlap);
    EXPECT_EQ(backClicks, GetParam().backClicks);
    EXPECT_EQ(frontClicks, GetParam().frontClicks);
}

// The two numbers are Back's clicks, then Front's. 0, 1 means that Front took the press, 1, 0 that
// it fell through to Back, and 0, 0 that Front caught it without clicking.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitOrder,
    testing::Values(
        HitCase{"LaterSiblingIsOnTop", [](Button*, Canvas*) {}, 0, 1},
        HitCase{"RaycastTargetOffPassesThrough",
                [](Button* f, Canvas*) { f->GetComponent<Image>()->SetRaycastTarget(false); }, 1, 0},
        HitCase{"GroupNotBlockingPassesThrough",
                [](Button* f, Canvas*) {
                    f->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
                },
                1, 0},
        HitCase{"InactiveIsIgnored", [](Button* f, Canvas*) { f->gameObject()->SetActive(false); }, 1, 0},
        HitCase{"DisabledGraphicIsIgnored",
                [](Button* f, Canvas*) { f->GetComponent<Image>()->SetEnabled(false); }, 1, 0},
        HitCase{"TransparentStillCatches",
                [](Button* f, Canvas*) { f->GetComponent<Image>()->SetColor(Color::clear()); }, 0, 1},
        // Not interactable: it still catches the touch but does not click.
        HitCase{
            "NonInteractableGroupStillBlocks",
            [](Button* f, Canvas*) { f->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false); },
            0, 0},
        HitCase{"SiblingOrderDecides", [](Button* f, Canvas*) { f->transform()->SetAsFirstSibling(); }, 1, 0},
        HitCase{"MaskClipsTheFrontOne",
                [](Button* f, Canvas* c) {
                    // The mask ends at 240, so the press at 250 lies outside it although Front's
                    // own rectangle contains the point. Passing true to SetParent keeps Front
                    // where it was on the screen.
                    auto* mask = uitest::Box("Mask", c->transform(), {0, 0}, {240, 240});
                    mask->gameObject()->AddComponent<RectMask2D>();
                    f->transform()->SetParent(mask->transform(), true);
                },
                1, 0}),
    [](const testing::TestParamInfo<HitCase>& i) { return std::string(i.param.name); });

// Each press singles out one canvas. At (250, 250) the small button of order 5 covers everything;
// at (150, 150) Back beats the full-screen button of order -1, although that one is newer; at
// (900, 1800) only the lowest canvas has anything.
TEST_F(OverlappingButtons, AHigherSortingOrderCanvasIsOnTopWhateverItsAge) {
    Canvas* low = uitest::ScreenCanvas("Low", -1);
    int lowClicks = 0;
    uitest::ButtonBox("Under", low->transform(), {0, 0}, {1080, 1920}, &lowClicks);
    Canvas* high = uitest::ScreenCanvas("High", 5);
    int highClicks = 0;
    uitest::ButtonBox("Over", high->transform(), {240, 240}, {20, 20}, &highClicks);
    ui::PressAt(overlap);
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(frontClicks, 0);
    ui::PressAt({150, 150});
    EXPECT_EQ(backClicks, 1);
    ui::PressAt({900, 1800});
    EXPECT_EQ(lowClicks, 1);
}

// The group sits on a parent of the canvas, so the search for groups must not stop at the canvas
// itself.
TEST_F(OverlappingButtons, AGroupAboveTheCanvasCounts) {
    GameObject* holder = GameObject::Create("Holder");
    holder->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    canvas->transform()->SetParent(holder->transform(), true);
    EXPECT_EQ(ui::PressAt(overlap), nullptr);
}

// Front's own group cuts it off from the blocking group on the canvas. Back has no such group and
// stays untouchable.
TEST_F(OverlappingButtons, IgnoringParentGroupsRestoresTouches) {
    canvas->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    auto* own = front->gameObject()->AddComponent<CanvasGroup>();
    own->SetIgnoreParentGroups(true);
    ui::PressAt(overlap);
    EXPECT_EQ(frontClicks, 1);
    ui::PressAt({150, 150});
    EXPECT_EQ(backClicks, 0);
}

TEST_F(OverlappingButtons, ADisabledCanvasTakesNothing) {
    canvas->SetEnabled(false);
    EXPECT_EQ(ui::PressAt(overlap), nullptr);
    EXPECT_EQ(frontClicks, 0);
}

TEST_F(OverlappingButtons, AChildGraphicPressesItsButton) {
    // The label is an image without a button of its own, so the click has to travel up to Front,
    // its parent.
    auto* label = uitest::ImageBox("Label", front->transform(), {10, 10}, {50, 50});
    Vector3 c[4];
    label->rectTransform()->GetWorldCorners(c);
    ui::PressAt({c[0].x + 5, c[0].y + 5});
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(OverlappingButtons, RotatedElementsAreHitInTheirOwnFrame) {
    // A thin bar turned upright: hit along its new long axis, missed beside it.
    auto* bar = uitest::Box("Bar", canvas->transform(), {0, 0}, {400, 20});
    bar->SetPivot({0.5f, 0.5f});
    bar->SetAnchoredPosition({700, 700});
    bar->transform()->SetLocalEulerAngles({0, 0, 90});
    bar->gameObject()->AddComponent<Image>();
    RaycastResult hit;
    EXPECT_TRUE(EventSystem::current().Raycast({700, 850}, hit));
    EXPECT_EQ(hit.gameObject.get(), bar->gameObject());
    EXPECT_FALSE(EventSystem::current().Raycast({850, 700}, hit));
}

TEST_F(OverlappingButtons, ARaycastFilterCanLetTouchesThrough) {
    // The second argument is measured from Front's lower left corner: x = 350 gives 150 and is
    // accepted, while 250 gives 50 and is let through.
    front->GetComponent<Image>()->SetRaycastFilter([](Vector2, Vector2 local) { return local.x > 100; });
    ui::PressAt(overlap);  // local x 50 in Front
    EXPECT_EQ(backClicks, 1);
    ui::PressAt({350, 350});
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(OverlappingButtons, AlphaHitTestUsesTheSpritePixels) {
    // Two pixels stretched over 200 units: x 200 to 300 samples the clear one, with alpha 0 below
    // the threshold of 0.5, and x 300 to 400 the white one.
    auto tex = std::make_shared<Texture2D>(2, 1);
    tex->SetPixel(0, 0, Color::clear());
    tex->SetPixel(1, 0, Color::white());
    Image* img = front->GetComponent<Image>();
    img->SetSprite(Sprite::Create(tex));
    img->SetAlphaHitTestMinimumThreshold(0.5f);
    ui::PressAt(overlap);  // the left, transparent half of Front
    EXPECT_EQ(backClicks, 1);
    ui::PressAt({350, 350});
    EXPECT_EQ(frontClicks, 1);
}

// Records the events an event trigger receives.
struct Recorder {
    // Both vectors grow together, so an index into the names also finds the matching data.
    std::vector<std::string> events;
    std::vector<PointerEventData> data;
    // The listeners keep a pointer to this recorder, so it must not move or end while the trigger
    // can still fire.
    void Attach(EventTrigger* t) {
        auto add = [this, t](EventTriggerType type, const char* name) {
            t->AddListener(type, [this, name](PointerEventData& d) {
                events.emplace_back(name);
                // Stored as a copy, because the event arrives by reference and later steps of the
                // gesture may change it.
                data.push_back(d);
            });
        };
        add(EventTriggerType::PointerDown, "down");
        add(EventTriggerType::PointerUp, "up");
        add(EventTriggerType::PointerClick, "click");
        add(EventTriggerType::BeginDrag, "begin");
        add(EventTriggerType::Drag, "drag");
        add(EventTriggerType::EndDrag, "end");
    }
};

class PointerGestures : public testing::Test {
protected:
    void SetUp() override {
        canvas = uitest::ScreenCanvas();
        // The area fills the whole screen, so a touch lands on it unless a test puts something on
        // top.
        area = uitest::ImageBox("Area", canvas->transform(), {0, 0}, {1080, 1920})
                   ->gameObject()
                   ->AddComponent<EventTrigger>();
        recorder.Attach(area);
    }
    Canvas* canvas = nullptr;
    EventTrigger* area = nullptr;
    Recorder recorder;
    using Events = std::vector<std::string>;
};

TEST_F(PointerGestures, ATapIsDownUpClick) {
    // An unusual pointer id shows that the id is carried through to the click.
    ui::PressAt({300, 400}, 3);
    EXPECT_EQ(recorder.events, (Events{"down", "up", "click"}));
    const PointerEventData& click = recorder.data.back();
    EXPECT_EQ(click.pointerId, 3);
    EXPECT_EQ(click.position, Vector2(300, 400));
    EXPECT_EQ(click.pointerPress.get(), area->gameObject());
    EXPECT_EQ(click.clickCount, 1);
    EXPECT_FALSE(click.dragging);
}

TEST_F(PointerGestures, MovingWithinTheThresholdIsStillAClick) {
    ui::PointerDown({300, 400});
    ui::PointerMove({306, 406});  // 8.5 px
    ui::PointerUp({306, 406});
    EXPECT_EQ(recorder.events, (Events{"down", "up", "click"}));
}

// The first move is 5 pixels from the press and raises nothing. The second is 12 away, which
// starts the drag and also delivers its first drag event. On release, "up" comes before "end".
TEST_F(PointerGestures, MovingPastTheThresholdIsADragAndNeverAClick) {
    ui::PointerDown({300, 400});
    ui::PointerMove({305, 400});
    ui::PointerMove({312, 400});
    ui::PointerMove({340, 420});
    ui::PointerUp({340, 420});
    EXPECT_EQ(recorder.events, (Events{"down", "begin", "drag", "drag", "up", "end"}));
    const PointerEventData& begin = recorder.data[1];
    EXPECT_EQ(begin.pressPosition, Vector2(300, 400));
    // The delta is the step since the previous move, 312 - 305 = 7, not the distance from the
    // press; the press position is kept separately.
    EXPECT_EQ(begin.delta, Vector2(7, 0));
    EXPECT_TRUE(begin.dragging);
    EXPECT_EQ(recorder.data[3].delta, Vector2(28, 20));
}

// The release position itself is 300 pixels away, so the drag is begun and moved once before the
// pointer goes up, and no click follows.
TEST_F(PointerGestures, AReleaseFarAwayWithoutMovesIsADrag) {
    ui::PointerDown({300, 400});
    ui::PointerUp({600, 400});
    EXPECT_EQ(recorder.events, (Events{"down", "begin", "drag", "up", "end"}));
}

TEST_F(PointerGestures, TheThresholdScalesWithDpi) {
    Application::SetDpi(192);
    EXPECT_FLOAT_EQ(EventSystem::current().dragThreshold(), 20);
    // A move of 15 pixels stays a click under the threshold of 20; the 12 pixel move in the
    // earlier test was already a drag.
    ui::PointerDown({300, 400});
    ui::PointerMove({315, 400});
    ui::PointerUp({315, 400});
    EXPECT_EQ(recorder.events, (Events{"down", "up", "click"}));
}

TEST_F(PointerGestures, ADragAwayFromAButtonReleasesItWithoutAClick) {
    // A button inside a drag area: dragging hands the press to the area.
    int clicks = 0;
    // The button handles the press but not the drag, so the area receives neither "down" nor "up",
    // only the three drag events.
    Button* b = uitest::ButtonBox("Cell", area->transform(), {100, 100}, {100, 100}, &clicks);
    ui::PointerDown({150, 150});
    EXPECT_TRUE(b->isPointerDown());
    ui::PointerMove({150, 200});
    EXPECT_FALSE(b->isPointerDown());
    ui::PointerUp({150, 200});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(recorder.events, (Events{"begin", "drag", "end"}));
}

TEST_F(PointerGestures, ReleasingOverAnotherObjectIsNoClick) {
    int clicks = 0;
    uitest::ButtonBox("Ok", canvas->transform(), {0, 0}, {100, 100}, &clicks);
    // The release is about 636 pixels away. The raised threshold keeps that from becoming a drag,
    // so the different object under the release is what prevents the click.
    EventSystem::current().SetPixelDragThreshold(1000);
    ui::PointerDown({50, 50});
    ui::PointerUp({500, 500});
    EXPECT_EQ(clicks, 0);
}

// No time passes between the first two presses, so the count reaches 2. After 30 frames of 1/60
// second it starts again at 1.
TEST_F(PointerGestures, QuickRepeatedPressesCountClicks) {
    ui::PressAt({300, 400});
    ui::PressAt({300, 400});
    EXPECT_EQ(recorder.data.back().clickCount, 2);
    Runtime::Current().Run(30, 1.0f / 60.0f);  // half a second later
    ui::PressAt({300, 400});
    EXPECT_EQ(recorder.data.back().clickCount, 1);
}

TEST_F(PointerGestures, WithMultiTouchOffASecondFingerIsIgnored) {
    // The second finger's down, move and up are all dropped while the first is held. Its later
    // press counts in full, bringing three events to six.
    EventSystem::current().SetMultiTouchEnabled(false);
    ui::PointerDown({300, 400}, 0);
    ui::PointerDown({700, 900}, 1);
    ui::PointerMove({800, 900}, 1);
    ui::PointerUp({800, 900}, 1);
    ui::PointerUp({300, 400}, 0);
    EXPECT_EQ(recorder.events, (Events{"down", "up", "click"}));
    EXPECT_EQ(recorder.data[0].pointerId, 0);
    // Once the first finger is up, another one counts again.
    ui::PressAt({700, 900}, 1);
    EXPECT_EQ(recorder.events.size(), 6u);
    EXPECT_EQ(recorder.data.back().pointerId, 1);
}

TEST_F(PointerGestures, WithMultiTouchOnEachFingerIsItsOwnPress) {
    ui::PointerDown({300, 400}, 0);
    ui::PointerDown({700, 900}, 1);
    ui::PointerUp({700, 900}, 1);
    ui::PointerUp({300, 400}, 0);
    EXPECT_EQ(recorder.events, (Events{"down", "down", "up", "click", "up", "click"}));
    // Entry 3 is the first click, made by finger 1, which was lifted first.
    EXPECT_EQ(recorder.data[3].pointerId, 1);
}

// The events are compared after a further PointerUp, so a second "up" or "end" for the same press
// would show.
TEST_F(PointerGestures, LosingFocusEndsThePressWithoutAClick) {
    ui::PointerDown({300, 400});
    ui::PointerMove({400, 400});
    Application::SetFocused(false);
    ui::PointerUp({400, 400});
    EXPECT_EQ(recorder.events, (Events{"down", "begin", "drag", "up", "end"}));
    EXPECT_FALSE(EventSystem::current().IsPointerPressed(0));
}

// A down without an up in between ends the old press with "up" but no click, then starts a new one
// that clicks normally.
TEST_F(PointerGestures, ASecondDownOfTheSamePointerReleasesTheFirst) {
    ui::PointerDown({300, 400});
    ui::PointerDown({310, 400});
    ui::PointerUp({310, 400});
    EXPECT_EQ(recorder.events, (Events{"down", "up", "down", "up", "click"}));
}

// Enqueue only stores the input, which is why the record is still empty before the tick. The tick
// then delivers both entries in order.
TEST_F(PointerGestures, QueuedInputRunsInTheEventsPhaseOfTheNextFrame) {
    EventSystem& es = EventSystem::current();
    es.Enqueue({PointerInput::Down, 0, {300, 400}});
    es.Enqueue({PointerInput::Up, 0, {300, 400}});
    EXPECT_TRUE(recorder.events.empty());
    Runtime::Current().Tick(1.0f / 60.0f);
    EXPECT_EQ(recorder.events, (Events{"down", "up", "click"}));
    EXPECT_EQ(es.pendingCount(), 0u);
}

TEST_F(PointerGestures, AHandlerThatDestroysTheAreaEndsThePressQuietly) {
    // Added after the recorder's listener, so "down" is written before the area is destroyed. The
    // later move would otherwise count as a drag, yet neither it nor the release reaches a
    // listener.
    area->AddListener(EventTriggerType::PointerDown,
                      [this](PointerEventData&) { Destroy(area->gameObject()); });
    ui::PointerDown({300, 400});
    ui::PointerMove({400, 400});
    ui::PointerUp({400, 400});
    EXPECT_EQ(recorder.events, (Events{"down"}));
    Runtime::Current().Tick(1.0f / 60.0f);
    EXPECT_EQ(ui::PressAt({300, 400}), nullptr);
}

TEST_F(PointerGestures, EntriesAddedDuringAnEventStartWithTheNextOne) {
    int late = 0;
    // The first press adds a listener that is not yet called. The second calls that one and adds
    // another, which again waits, so the count is 1 and not 2.
    area->AddListener(EventTriggerType::PointerDown, [this, &late](PointerEventData&) {
        area->AddListener(EventTriggerType::PointerDown, [&late](PointerEventData&) { ++late; });
    });
    ui::PressAt({300, 400});
    EXPECT_EQ(late, 0);
    ui::PressAt({300, 400});
    EXPECT_EQ(late, 1);
}

// A flat pinhole camera at z = -10 looking along +z: 1000 pixels per unit at unit depth.
UICameraFunctions TestCamera() {
    UICameraFunctions cam;
    // The inverse of the projection below: pixel (640, 960) gives a direction along (0.1, 0, 1),
    // which reaches z = 0 at x = 1.
    cam.screenPointToRay = [](Vector2 s) {
        return UIRay{{0, 0, -10}, Vector3((s.x - 540) / 1000.0f, (s.y - 960) / 1000.0f, 1).normalized()};
    };
    // The point (1, 0, 0) has depth 10 and lands at 540 + 1000 / 10 = 640. The depth is returned
    // as z and is negative behind the camera.
    cam.worldToScreenPoint = [](Vector3 w) {
        float depth = w.z + 10;
        return Vector3(540 + 1000 * w.x / depth, 960 + 1000 * w.y / depth, depth);
    };
    return cam;
}

class WorldCanvas : public testing::Test {
protected:
    // At a scale of 0.01 the canvas is 4 world units wide. The button's centre lies 100 canvas
    // units right of the middle, at world x = 1, which the test camera shows at pixel (640, 960).
    void SetUp() override {
        EventSystem::current().SetDefaultEventCamera(TestCamera());
        canvas = CreateCanvas("Ring", Canvas::RenderMode::WorldSpace);
        auto* rt = canvas->rectTransform();
        rt->SetSizeDelta({400, 400});
        canvas->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        // 100 x 100 canvas units, centred one world unit to the right of the canvas centre.
        button = uitest::ButtonBox("Zone", canvas->transform(), {250, 150}, {100, 100}, &clicks);
    }
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(WorldCanvas, IsHitThroughTheCamera) {
    ui::PressAt({640, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui::PressAt({540, 960}), nullptr);
    RaycastResult hit;
    ASSERT_TRUE(EventSystem::current().Raycast({640, 960}, hit));
    EXPECT_NEAR(hit.worldPosition.x, 1, 1e-4f);
    // From the camera at (0, 0, -10) to the hit at (1, 0, 0) the distance is sqrt(1 + 100),
    // measured along the ray and not as depth.
    EXPECT_NEAR(hit.distance, std::sqrt(101.0f), 1e-3f);
}

TEST_F(WorldCanvas, IsPressedByName) {
    EXPECT_TRUE(ui::Press("Zone"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WorldCanvas, LyingFlatItIsHitFromAbove) {
    // Turned to lie on the ground at y = -2; the camera looks down on it at a slant.
    canvas->transform()->SetLocalEulerAngles({90, 0, 0});
    // The button's centre is now at (1, -2, 0), seen at pixel (640, 760). Finding it by name
    // therefore has to project the turned canvas.
    canvas->transform()->SetLocalPosition({0, -2, 0});
    Vector2 screen;
    ASSERT_TRUE(ui::ScreenPositionOf(button->gameObject(), screen));
    EXPECT_TRUE(ui::Press("Zone"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WorldCanvas, BehindTheCameraIsNeverHit) {
    // The canvas is now 10 units behind the camera. The ray for (440, 960), extended backwards,
    // would pass through the button at x = 1, so a hit at negative distance would show in the
    // second press.
    canvas->transform()->SetLocalPosition({0, 0, -20});
    EXPECT_EQ(ui::PressAt({640, 960}), nullptr);
    EXPECT_EQ(ui::PressAt({440, 960}), nullptr);
}

TEST_F(WorldCanvas, WithoutACameraItTakesNoTouches) {
    // No camera object exists in this fixture, so clearing the functions leaves the canvas with
    // nothing to be seen through.
    EventSystem::current().SetDefaultEventCamera({});
    EXPECT_EQ(ui::PressAt({640, 960}), nullptr);
}

TEST_F(WorldCanvas, AnOverlayOverItWins) {
    Canvas* overlay = uitest::ScreenCanvas("Hud");
    int hudClicks = 0;
    // The button spans x 600 to 700 and y 900 to 1000, so it covers the pixel where the
    // world-space button is seen.
    uitest::ButtonBox("Pause", overlay->transform(), {600, 900}, {100, 100}, &hudClicks);
    ui::PressAt({640, 960});
    EXPECT_EQ(hudClicks, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(WorldCanvas, TheNearerCanvasWins) {
    Canvas* near = CreateCanvas("Near", Canvas::RenderMode::WorldSpace);
    near->rectTransform()->SetSizeDelta({400, 400});
    near->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    // One unit closer to the camera, at depth 9 against 10, and wide enough to cover the other
    // button.
    near->transform()->SetLocalPosition({0, 0, -1});
    int nearClicks = 0;
    uitest::ButtonBox("Cover", near->transform(), {0, 0}, {400, 400}, &nearClicks);
    // Sorting order does not lift a farther world-space canvas over a nearer one.
    canvas->SetSortingOrder(10);
    ui::PressAt({640, 960});
    EXPECT_EQ(nearClicks, 1);
    EXPECT_EQ(clicks, 0);
}

// The real camera: the main one unless the canvas names its own.
class WorldCanvasWithCamera : public WorldCanvas {
protected:
    void SetUp() override {
        WorldCanvas::SetUp();
        // Clears the function camera set by the base fixture, so that hits depend on the Camera
        // component created below.
        EventSystem::current().SetDefaultEventCamera({});
        GameObject* go = GameObject::Create("MainCamera");
        go->transform()->SetPosition({0, 0, -10});
        mainCamera = go->AddComponent<Camera>();
        mainCamera->SetTaggedMain(true);
    }
    // Projects the button's centre with the camera given, so a test presses the right pixel
    // without knowing the field of view.
    Vector2 ZoneOnScreen(const Camera& cam) const {
        Vector3 s = cam.WorldToScreenPoint({1, 0, 0});
        return {s.x, s.y};
    }
    Camera* mainCamera = nullptr;
};

TEST_F(WorldCanvasWithCamera, IsSeenThroughTheMainCamera) {
    Vector2 p = ZoneOnScreen(*mainCamera);
    EXPECT_GT(p.x, 540);
    EXPECT_EQ(ui::PressAt(p), button->gameObject());
    EXPECT_TRUE(ui::Press("Zone"));
    // One click from the press by position and one from the press by name.
    EXPECT_EQ(clicks, 2);
}

TEST_F(WorldCanvasWithCamera, ItsOwnCameraWins) {
    GameObject* go = GameObject::Create("SideCamera");
    go->transform()->SetPosition({1, 0, -5});
    Camera* side = go->AddComponent<Camera>();
    // The side camera stands at x = 1, straight in front of the button, so the button appears at
    // the middle of the screen only through this camera.
    canvas->SetWorldCamera(side);
    Vector2 p = ZoneOnScreen(*side);
    EXPECT_NEAR(p.x, 540, 1e-2f);  // straight ahead of the side camera
    EXPECT_EQ(ui::PressAt(p), button->gameObject());
    side->SetEnabled(false);
    EXPECT_EQ(ui::PressAt(p), nullptr);
}

class PressByName : public OverlappingButtons {};

TEST_F(PressByName, ClicksTheNamedButtonWhereItShows) {
    // Front covers Back's centre; the press lands on the part of Back still in view.
    EXPECT_TRUE(ui::Press("Back"));
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(ui::FindButton("Front"), front);
}

// The blocker is the last sibling and fills the screen, leaving no part of Back to press. The
// press is then refused and the log names the cover; with the blocker inactive the same call
// succeeds.
TEST_F(PressByName, ReportsWhatCoversIt) {
    auto* blocker = uitest::ImageBox("Blocker", canvas->transform(), {0, 0}, {1080, 1920});
    CapturingLogSink log;
    EXPECT_FALSE(ui::Press("Back"));
    EXPECT_EQ(backClicks, 0);
    EXPECT_TRUE(log.Contains("covered by \"Blocker\""));
    blocker->gameObject()->SetActive(false);
    EXPECT_TRUE(ui::Press("Back"));
}

TEST_F(PressByName, ReportsAMissingName) {
    CapturingLogSink log;
    EXPECT_FALSE(ui::Press("Nowhere"));
    EXPECT_TRUE(log.Contains("Nowhere"));
    // An object that exists but is inactive cannot be pressed by name either.
    front->gameObject()->SetActive(false);
    EXPECT_FALSE(ui::Press("Front"));
}

// Both popups hold a button called "Ok"; putting the parent's name before it selects one, and the
// other's counter stays at zero.
TEST_F(PressByName, APathPicksAmongEqualNames) {
    auto* popupA = uitest::Box("PopupA", canvas->transform(), {500, 500}, {200, 200});
    auto* popupB = uitest::Box("PopupB", canvas->transform(), {800, 800}, {200, 200});
    int a = 0, b = 0;
    uitest::ButtonBox("Ok", popupA->transform(), {0, 0}, {100, 100}, &a);
    uitest::ButtonBox("Ok", popupB->transform(), {0, 0}, {100, 100}, &b);
    EXPECT_TRUE(ui::Press("PopupB/Ok"));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

}  // namespace
