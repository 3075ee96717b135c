/*
 * Drives a scroll area with simulated pointer input and checks where its content ends up, how it
 * moves after release and which events come out. The content is 3240 wide in a 1080 viewport, so
 * its x runs from 0 at the start to -2160 at the end, and most expected numbers follow from that
 * range. Listeners set in SetUp collect clicks, drag events and value changes. Coasting and
 * springing back need frames to pass, so those tests run some between input and check.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UITest.h"

namespace {
using namespace engine;

// A 1080 x 400 scroll area at y 800 over content three times as wide, with buttons on the content.
class ScrollRectTest : public testing::Test {
protected:
    void SetUp() override {
        canvas = uitest::ScreenCanvas();
        Image* area = uitest::ImageBox("Scroll", canvas->transform(), {0, 800}, {1080, 400});
        area->gameObject()->AddComponent<RectMask2D>();
        scroll = area->gameObject()->AddComponent<ScrollRect>();
        content = uitest::Box("Content", area->transform(), {0, 0}, {3240, 400});
        // Anchored to the left edge with the pivot there too, the content has x 0 when its start
        // shows, and x() is minus the distance scrolled. Its height stretches with the area, hence
        // the size delta of 0 below.
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({3240, 0});
        scroll->SetContent(content);
        scroll->SetVertical(false);
        for (int i = 0; i < 12; ++i)
            uitest::ButtonBox("Item" + std::to_string(i), content->transform(), {i * 270.0f + 20, 100},
                              {230, 200}, &clicks);
        scroll->onBeginDrag.AddListener([this](PointerEventData&) { events.push_back("begin"); });
        scroll->onDrag.AddListener([this](PointerEventData&) {
            // Runs of drag events are folded into one entry, so the expected list does not depend
            // on how many steps a drag is made of.
            if (events.empty() || events.back() != "drag") events.push_back("drag");
        });
        scroll->onEndDrag.AddListener([this](PointerEventData&) { events.push_back("end"); });
        scroll->onValueChanged.AddListener([this](Vector2 v) { values.push_back(v); });
        Frames(1);
    }
    static void Frames(int n) { Runtime::Current().Run(n); }
    float x() const { return content->anchoredPosition().x; }

    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int clicks = 0;
    std::vector<std::string> events;
    std::vector<Vector2> values;
};

TEST_F(ScrollRectTest, ADragMovesTheContentWithTheFingerAndIsNoClick) {
    ASSERT_TRUE(ui::DragBy("Item1", {-400, 0}));
    EXPECT_NEAR(x(), -400.0f, 0.01f);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "drag", "end"}));
    EXPECT_EQ(clicks, 0);
    // A press without moving still clicks what is under it.
    ASSERT_TRUE(ui::Press("Item3"));
    EXPECT_EQ(clicks, 1);
    // The vertical axis is off: a diagonal drag moves only sideways.
    ui::DragBy("Scroll", {-100, 150});
    EXPECT_NEAR(x(), -500.0f, 0.01f);
    EXPECT_EQ(content->anchoredPosition().y, 0.0f);
}

TEST_F(ScrollRectTest, LetGoItCoastsSlowsDownAndStops) {
    Vector2 from{900, 1000};
    ui::PointerDown(from);
    for (int i = 1; i <= 6; ++i) {
        // Each position is worked out from the start point, 60 further left per frame, so the
        // sixth is x 540. The release below happens at that same point and adds no movement of its
        // own.
        ui::PointerMove(from - Vector2{60.0f * i, 0});
        Frames(1);  // the speed is measured over frames
    }
    ui::PointerUp(from - Vector2{360, 0});
    float released = x();
    float v0 = scroll->velocity().x;
    EXPECT_LT(v0, -1000.0f);
    Frames(10);
    EXPECT_LT(x(), released - 50.0f);
    EXPECT_GT(scroll->velocity().x, v0);  // slower, still moving left
    EXPECT_LT(scroll->velocity().x, 0.0f);
    scroll->StopMovement();
    float stopped = x();
    Frames(5);
    EXPECT_EQ(x(), stopped);
    EXPECT_EQ(scroll->velocity(), Vector2::zero());

    // Without inertia the content stays where it is let go.
    scroll->SetInertia(false);
    ui::DragBy("Scroll", {-200, 0}, 2);
    float let = x();
    Frames(10);
    EXPECT_EQ(x(), let);
}

TEST_F(ScrollRectTest, PulledPastTheEdgeItStretchesAndSpringsBack) {
    ui::PointerDown({300, 1000});
    ui::PointerMove({600, 1000});
    float pulled = x();
    EXPECT_GT(pulled, 0.0f);
    EXPECT_LT(pulled, 300.0f);  // the rubber gives less than the finger moved
    ui::PointerUp({600, 1000});
    Frames(60);
    EXPECT_NEAR(x(), 0.0f, 0.5f);

    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    ui::DragBy("Scroll", {300, 0});
    // Clamped gives no stretch at all, hence the exact 0 here, and the pull of 5000 below stops at
    // the full travel of 2160.
    EXPECT_EQ(x(), 0.0f);
    ui::DragBy("Scroll", {-5000, 0});
    EXPECT_NEAR(x(), -(3240.0f - 1080.0f), 0.01f);
}

TEST_F(ScrollRectTest, NormalizedPositionReadsAndSetsThePlace) {
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(x(), -(3240.0f - 1080.0f) / 2, 0.01f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.5f, 1e-4f);
    scroll->SetNormalizedPosition({1.0f, 0.0f});
    EXPECT_NEAR(x(), -2160.0f, 0.01f);
    // A frame passes before the event is checked, so the report may come from the area's update
    // and need not come from the setter.
    Frames(1);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back().x, 1.0f, 1e-4f);
    // Content no longer than the viewport has nothing to scroll: it reads 0 and stays put.
    content->SetSizeDelta({500, 0});
    content->SetAnchoredPosition({0, 0});
    // The travel would be 500 - 1080 = -580 here, so there is no range to divide by and the
    // reading has to fall back to 0.
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
    ui::DragBy("Scroll", {-300, 0});
    Frames(60);
    EXPECT_NEAR(x(), 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, ASwitchedOffScrollAreaIgnoresDrags) {
    scroll->SetEnabled(false);
    ui::DragBy("Scroll", {-300, 0});
    EXPECT_EQ(x(), 0.0f);
    EXPECT_TRUE(events.empty());
    scroll->SetEnabled(true);
    ui::DragBy("Scroll", {-300, 0});
    EXPECT_NEAR(x(), -300.0f, 0.01f);
    // Switched off mid-drag: the drag ends there and no end event comes from a disabled area.
    ui::PointerDown({500, 1000});
    ui::PointerMove({400, 1000});
    scroll->SetEnabled(false);
    ui::PointerMove({100, 1000});
    ui::PointerUp({100, 1000});
    // The first drag gave -300 and the move from 500 to 400 another -100. The 300 moved after
    // switching off must not be added.
    EXPECT_NEAR(x(), -400.0f, 0.01f);
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollRectTest, TheScrollbarShowsThePlaceAndMovesIt) {
    Image* bar = uitest::ImageBox("Bar", canvas->transform(), {0, 700}, {1080, 40});
    auto* sb = bar->gameObject()->AddComponent<Scrollbar>();
    RectTransform* handle = uitest::Box("Handle", bar->transform(), {0, 0}, {0, 0});
    handle->gameObject()->AddComponent<Image>();
    // With zero offsets the handle fills exactly the span its anchors give it, so its width is the
    // bar's size times 1080, a third of which is 360.
    handle->SetOffsetMin({0, 0});
    handle->SetOffsetMax({0, 0});
    sb->SetHandleRect(handle);
    scroll->SetHorizontalScrollbar(sb);
    EXPECT_NEAR(sb->size(), 1080.0f / 3240.0f, 1e-4f);
    EXPECT_EQ(sb->value(), 0.0f);

    ui::DragBy("Scroll", {-1080, 0});
    Frames(1);
    EXPECT_NEAR(sb->value(), 0.5f, 1e-3f);
    EXPECT_NEAR(handle->rect().width, 360.0f, 0.5f);

    // Dragging the handle to the right end shows the content's end.
    scroll->StopMovement();
    Vector2 grab;
    ASSERT_TRUE(ui::ScreenPositionOf(handle->gameObject(), grab));
    // The handle has 1080 - 360 = 720 of room and stands halfway, so 360 would reach the end. The
    // rest of the 1000 must be cut off, leaving the value at exactly 1.
    ui::Drag(grab, grab + Vector2{1000, 0});
    EXPECT_EQ(sb->value(), 1.0f);
    EXPECT_NEAR(x(), -2160.0f, 0.01f);
    // A press on the bar left of the handle jumps there.
    ui::PressAt({180, 720});
    // The handle is centred on the press: 360 wide around x 180 it spans 0..360, the left end.
    // Putting its left edge at 180 would give 0.25.
    EXPECT_NEAR(sb->value(), 0.0f, 1e-3f);
    EXPECT_NEAR(x(), 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, AVerticalAreaScrollsUpAndDown) {
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    // Hung from the top edge with the pivot at the top, the content has y 0 when its top shows,
    // and y grows as it scrolls down. The travel is 1200 - 400 = 800, so a y of 300 reads 1 -
    // 0.375 = 0.625.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1200});
    content->SetAnchoredPosition({0, 0});
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // the top shows
    ui::DragBy("Scroll", {0, 300});
    EXPECT_NEAR(content->anchoredPosition().y, 300.0f, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 300.0f / 800.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 800.0f, 0.01f);
}

}  // namespace
