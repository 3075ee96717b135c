/*
 * Checks how anchors, pivot, anchored position and size delta become a rectangle on the screen,
 * and how moves, new parents and new screen sizes act on them. On each axis the anchors mark a
 * span of the parent, the size delta is added to that span to give the size, and the anchored
 * position shifts the pivot from its place in the span. A table covers this arithmetic, and a
 * fixture with a panel stretched over the canvas covers the setters. Results are read straight
 * after each change without running a frame, so layout has to be up to date whenever it is asked
 * for.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace {
using namespace engine;

// Compares x and y only; z is ignored. The text names the corner in a failure message.
void ExpectNear(Vector3 a, Vector2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

// The placement of a child of a full-screen 1080 x 1920 canvas, read back as screen pixels.
struct LayoutCase {
    const char* name;
    // These go to the setters as they are; the line after holds the expected corners in pixels
    // from the bottom left of the screen.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector2 bottomLeft, topRight;
};

class RectLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayout, PlacesTheRectangleOnTheScreen) {
    const LayoutCase& c = GetParam();
    Canvas* canvas = uitest::ScreenCanvas();
    GameObject* go = CreateUIObject("Child", canvas->transform());
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.anchoredPosition);
    rt->SetSizeDelta(c.sizeDelta);
    // The corners run clockwise from the bottom left: 0 bottom-left, 1 top-left, 2 top-right.
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    ExpectNear(corners[0], c.bottomLeft, "bottom-left");
    ExpectNear(corners[2], c.topRight, "top-right");
    ExpectNear(corners[1], {c.bottomLeft.x, c.topRight.y}, "top-left");
    // The local rectangle has the pivot at the origin.
    Rect r = rt->rect();
    EXPECT_NEAR(r.x, -c.pivot.x * r.width, 1e-3f);
    EXPECT_NEAR(r.y, -c.pivot.y * r.height, 1e-3f);
}

// StretchedShrunkAndMoved, worked through: the size is 1080 - 40 = 1040 by 1920 - 100 = 1820, and
// the centre moves from 540 to 550, so x runs from 550 - 520 = 30 to 1070 and y from 960 - 910 =
// 50 to 1870. CentredPointOffPivot hangs its top-left corner on the screen's centre, so it reaches
// right to 740 and down to 860. LeftColumnHalfHeight has no height of its own: its anchors at a
// quarter and three quarters give 480 to 1440.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayout,
    testing::Values(
        LayoutCase{"CentredPoint",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {200, 100},
                   {440, 910},
                   {640, 1010}},
        LayoutCase{"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        LayoutCase{
            "TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850}, {1070, 1900}},
        LayoutCase{"CentredPointOffPivot",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 1},
                   {0, 0},
                   {200, 100},
                   {540, 860},
                   {740, 960}},
        LayoutCase{"StretchedFull", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}},
        LayoutCase{"StretchedShrunkAndMoved",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {10, 0},
                   {-40, -100},
                   {30, 50},
                   {1070, 1870}},
        LayoutCase{"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 1720}, {1080, 1920}},
        LayoutCase{"LeftColumnHalfHeight",
                   {0, 0.25f},
                   {0, 0.75f},
                   {0, 0.5f},
                   {20, 0},
                   {300, 0},
                   {20, 480},
                   {320, 1440}}),
    [](const testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

class RectTransformTest : public testing::Test {
protected:
    void SetUp() override {
        canvas = uitest::ScreenCanvas();
        rt = CreateUIObject("Panel", canvas->transform())->GetComponent<RectTransform>();
        // Anchors at both corners and no size delta make the panel fill the canvas, so every inset
        // starts at zero.
        rt->SetAnchors(Vector2::zero(), Vector2::one());
        rt->SetSizeDelta(Vector2::zero());
    }
    Canvas* canvas = nullptr;
    RectTransform* rt = nullptr;
};

// Insets are positive towards the inside on all four edges, while offsets are signed along the
// axes. So right 20 and top 30 read back as an offsetMax of (-20, -30). The size delta is
// offsetMax minus offsetMin, (-30, -70), and with a centred pivot the anchored position is their
// midpoint, (-5, 5).
TEST_F(RectTransformTest, InsetsCountInwardsFromEachEdge) {
    rt->SetLeft(10);
    rt->SetRight(20);
    rt->SetTop(30);
    rt->SetBottom(40);
    Vector3 c[4];
    rt->GetWorldCorners(c);
    ExpectNear(c[0], {10, 40}, "bottom-left");
    ExpectNear(c[2], {1060, 1890}, "top-right");
    EXPECT_FLOAT_EQ(rt->left(), 10);
    EXPECT_FLOAT_EQ(rt->right(), 20);
    EXPECT_FLOAT_EQ(rt->top(), 30);
    EXPECT_FLOAT_EQ(rt->bottom(), 40);
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 40));
    EXPECT_EQ(rt->offsetMax(), Vector2(-20, -30));
    EXPECT_EQ(rt->sizeDelta(), Vector2(-30, -70));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-5, 5));
}

// With a pivot off the centre, moving one corner changes size delta and anchored position by
// unequal shares. The second setter must leave the first corner at (100, 200), while the other
// lands at 1080 - 50 and 1920 - 60.
TEST_F(RectTransformTest, OffsetsKeepTheOtherCornerWhateverThePivot) {
    rt->SetPivot({0.2f, 0.9f});
    rt->SetOffsetMin({100, 200});
    rt->SetOffsetMax({-50, -60});
    Vector3 c[4];
    rt->GetWorldCorners(c);
    ExpectNear(c[0], {100, 200}, "bottom-left");
    ExpectNear(c[2], {1030, 1860}, "top-right");
}

// Each call settles one axis and leaves the other alone. From the top, y ends at 1920 - 50 = 1870
// and starts 200 lower; from the right, x ends at 1080 - 10 = 1070 and starts 300 before it.
TEST_F(RectTransformTest, InsetAndSizeFromAnEdge) {
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 50, 200);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 10, 300);
    Vector3 c[4];
    rt->GetWorldCorners(c);
    ExpectNear(c[0], {770, 1670}, "bottom-left");
    ExpectNear(c[2], {1070, 1870}, "top-right");
}

// The anchors span half the canvas, 540 units, so a final width of 100 needs a negative size delta
// of -440.
TEST_F(RectTransformTest, SizeWithCurrentAnchorsIsTheFinalSize) {
    rt->SetAnchors({0, 0}, {0.5f, 1});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(rt->rect().width, 100);
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, 100 - 540);
}

TEST_F(RectTransformTest, AnchoredPositionDrivesTheTransformAtOnce) {
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({100, 100});
    rt->SetAnchoredPosition({30, 40});
    // The canvas's local origin is the screen centre.
    EXPECT_EQ(rt->transform()->localPosition(), Vector3(-510, -920, 0));
    EXPECT_EQ(rt->transform()->position(), Vector3(30, 40, 0));
}

// The link works both ways: a move of the transform by (25, -5) turns (-100, -100) into (-75,
// -105). Depth has no place in the anchored position and stays on the transform.
TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetSizeDelta({100, 100});
    rt->SetAnchoredPosition({-100, -100});
    Vector3 lp = rt->transform()->localPosition();
    rt->transform()->SetLocalPosition(lp + Vector3(25, -5, 3));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-75, -105));
    EXPECT_FLOAT_EQ(rt->transform()->localPosition().z, 3);
    // A world placement works the same way.
    rt->transform()->SetPosition({500, 600, 0});
    Vector3 c[4];
    rt->GetWorldCorners(c);
    ExpectNear(c[0], {450, 550}, "bottom-left after a world move");
}

// The child hangs on its parent's top-right corner, so the insets of 100 and 200 carry it to (980,
// 1720) while its own anchored position stays zero.
TEST_F(RectTransformTest, ChildrenFollowAParentResize) {
    GameObject* child = CreateUIObject("Corner", rt->transform());
    auto* crt = child->GetComponent<RectTransform>();
    crt->SetAnchors({1, 1}, {1, 1});
    crt->SetPivot({1, 1});
    crt->SetSizeDelta({10, 10});
    Vector3 c[4];
    crt->GetWorldCorners(c);
    ExpectNear(c[2], {1080, 1920}, "before");
    rt->SetRight(100);
    rt->SetTop(200);
    crt->GetWorldCorners(c);
    ExpectNear(c[2], {980, 1720}, "after");
    EXPECT_EQ(crt->anchoredPosition(), Vector2(0, 0));
}

// With anchors and pivot both at the top right, the corner checked does not depend on the child's
// size, which is left at its default.
TEST_F(RectTransformTest, ScreenResizeReachesTheTree) {
    GameObject* child = CreateUIObject("Corner", rt->transform());
    auto* crt = child->GetComponent<RectTransform>();
    crt->SetAnchors({1, 1}, {1, 1});
    crt->SetPivot({1, 1});
    Vector3 c[4];
    crt->GetWorldCorners(c);
    ExpectNear(c[2], {1080, 1920}, "reference screen");
    Application::SetScreenSize(540, 960);
    crt->GetWorldCorners(c);
    ExpectNear(c[2], {540, 960}, "half-size screen");
}

// The flag of SetParent decides what survives. With false the anchored (10, 10) is kept and the
// item jumps to B's corner plus 10; with true the place on screen is kept, so the anchored
// position becomes 510 - 100 = 410.
TEST_F(RectTransformTest, ReparentKeepsWorldPlacementOrLocalValues) {
    auto* a = uitest::Box("A", canvas->transform(), {100, 100}, {200, 200});
    auto* b = uitest::Box("B", canvas->transform(), {500, 500}, {400, 400});
    auto* item = uitest::Box("Item", a->transform(), {10, 10}, {20, 20});
    Vector3 c[4];
    item->GetWorldCorners(c);
    ExpectNear(c[0], {110, 110}, "under A");

    item->transform()->SetParent(b->transform(), false);
    item->GetWorldCorners(c);
    ExpectNear(c[0], {510, 510}, "under B, local values kept");
    EXPECT_EQ(item->anchoredPosition(), Vector2(10, 10));

    item->transform()->SetParent(a->transform(), true);
    item->GetWorldCorners(c);
    ExpectNear(c[0], {510, 510}, "back under A, world kept");
    EXPECT_EQ(item->anchoredPosition(), Vector2(410, 410));
}

TEST_F(RectTransformTest, RotatedCornersFollowTheTransform) {
    auto* box = uitest::Box("Box", canvas->transform(), {100, 100}, {200, 100});
    // The pivot goes to the middle so that the box turns about its centre, and the position is set
    // to match: 100 + 200 / 2 and 100 + 100 / 2.
    box->SetPivot({0.5f, 0.5f});
    box->SetAnchoredPosition({200, 150});
    box->transform()->SetLocalEulerAngles({0, 0, 90});
    Vector3 c[4];
    box->GetWorldCorners(c);
    // Turned a quarter about the centre (200, 150): the long side now stands upright.
    EXPECT_NEAR(std::fabs(c[0].x - c[2].x), 100, 1e-3f);
    EXPECT_NEAR(std::fabs(c[0].y - c[2].y), 200, 1e-3f);
}

// With no parent rectangle there is no anchor span to add, so the size delta is the whole size and
// the anchored position is the local position. The default pivot is the centre, which puts the
// rectangle's corner at (-20, -10).
TEST(RectTransformTree, ARootWithoutCanvasIsItsOwnSize) {
    GameObject* go = CreateUIObject("Loose");
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetSizeDelta({40, 20});
    rt->SetAnchoredPosition({5, 6});
    EXPECT_EQ(rt->rect(), Rect(-20, -10, 40, 20));
    EXPECT_EQ(go->transform()->localPosition(), Vector3(5, 6, 0));
    EXPECT_EQ(rt->parentRect(), nullptr);
}

// The child must not hold on to an old answer about its parent: a rectangle added later is found,
// and a destroyed one is gone at the very next call, before another frame runs.
TEST(RectTransformTree, ARectTransformAddedToTheParentLaterIsFound) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = CreateUIObject("Child", parent->transform());
    auto* crt = child->GetComponent<RectTransform>();
    EXPECT_EQ(crt->parentRect(), nullptr);
    auto* prt = parent->AddComponent<RectTransform>();
    EXPECT_EQ(crt->parentRect(), prt);
    Destroy(prt);
    EXPECT_EQ(crt->parentRect(), nullptr);
}

}  // namespace
