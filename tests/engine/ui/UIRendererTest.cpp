/*
 * Builds small canvases and inspects the draw lists made from them, without drawing anything.
 * BuildDrawLists gives one list per enabled root canvas, in which ordered commands point into
 * separate arrays of quads and text runs; these already carry final corners, colours, clips and
 * fill settings. Most tests arrange a scene, build once and compare the numbers, and build again
 * after changing it. Two go further: one lets the runtime's tick pass the lists to a submit
 * function, the other checks text measuring with and without a plugged-in function.
 */
#include "engine/ui/UIRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITest.h"

namespace {
using namespace engine;

// A command's index counts within the array of its own kind, not among all commands. With quad,
// text, quad, command 2 leads to quads[1]. Use it only for commands of kind Quad, since the index
// of a text command would pick an unrelated quad or run past the end.
const UIQuad& QuadAt(const UIDrawList& l, size_t command) {
    return l.quads[static_cast<size_t>(l.commands.at(command).index)];
}

class UIRendererTest : public testing::Test {
protected:
    void SetUp() override { canvas = uitest::ScreenCanvas(); }
    // A span owns nothing, so the lists stay in storage held elsewhere. Tests call this again
    // after changing the scene and do not go on reading an earlier result.
    std::span<const UICanvasDrawList> Build() { return UIRenderer::BuildDrawLists(); }
    Canvas* canvas = nullptr;
};

TEST_F(UIRendererTest, QuadsAndTextsComeInHierarchyOrder) {
    Image* a = uitest::ImageBox("A", canvas->transform(), {0, 0}, {10, 10});
    // The label is a child of A, so its command has to come before that of B, the next sibling: a
    // parent, then its children, then what follows.
    auto* label = uitest::Box("Label", a->transform(), {0, 0}, {10, 10})->gameObject()->AddComponent<Text>();
    label->SetText("hi");
    Image* b = uitest::ImageBox("B", canvas->transform(), {20, 0}, {10, 10});
    a->SetColor(Color::red());
    b->SetColor(Color::blue());
    auto lists = Build();
    ASSERT_EQ(lists.size(), 1u);
    const UIDrawList& l = lists[0].list;
    ASSERT_EQ(l.commands.size(), 3u);
    EXPECT_EQ(l.commands[0].kind, UIDrawCommand::Kind::Quad);
    EXPECT_EQ(l.commands[1].kind, UIDrawCommand::Kind::Text);
    EXPECT_EQ(l.commands[2].kind, UIDrawCommand::Kind::Quad);
    EXPECT_EQ(QuadAt(l, 0).color, Color::red());
    EXPECT_EQ(QuadAt(l, 2).color, Color::blue());
    EXPECT_EQ(l.texts.at(0).text, "hi");
    EXPECT_EQ(l.targetWidth, 1080);
    EXPECT_EQ(lists[0].worldOrNull(), nullptr);
    // Screen pixels, corners from the bottom-left going clockwise.
    EXPECT_EQ(QuadAt(l, 2).corners[0], Vector2(20, 0));
    EXPECT_EQ(QuadAt(l, 2).corners[2], Vector2(30, 10));
}

// The canvases are made in the order default, Top, Bottom, World, so creation order could not pass
// for the expected one. None of them has content, which shows that an empty canvas still gets a
// list, while a disabled one gets none.
TEST_F(UIRendererTest, CanvasesComeWorldSpaceFirstThenBySortingOrder) {
    Canvas* top = uitest::ScreenCanvas("Top", 3);
    Canvas* bottom = uitest::ScreenCanvas("Bottom", -2);
    Canvas* world = CreateCanvas("World", Canvas::RenderMode::WorldSpace);
    world->transform()->SetLocalPosition({1, 2, 3});
    auto lists = Build();
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(lists[0].canvas, world);
    ASSERT_NE(lists[0].worldOrNull(), nullptr);
    EXPECT_EQ(lists[0].worldOrNull()->MultiplyPoint3x4(Vector3::zero()), Vector3(1, 2, 3));
    EXPECT_EQ(lists[1].canvas, bottom);
    EXPECT_EQ(lists[2].canvas, canvas);
    EXPECT_EQ(lists[3].canvas, top);
    top->SetEnabled(false);
    EXPECT_EQ(Build().size(), 3u);
}

TEST_F(UIRendererTest, WorldSpaceListsAreInCanvasUnits) {
    Canvas* world = CreateCanvas("World", Canvas::RenderMode::WorldSpace);
    world->rectTransform()->SetSizeDelta({200, 100});
    world->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    world->transform()->SetLocalPosition({5, 0, 0});
    uitest::ImageBox("Zone", world->transform(), {0, 0}, {50, 50});
    auto lists = Build();
    const UIDrawList& l = lists[0].list;
    EXPECT_EQ(l.targetWidth, 200);
    ASSERT_EQ(l.quads.size(), 1u);
    // Corners are measured from the centre of the 200 x 100 canvas, so the box in its bottom-left
    // corner runs from (-100, -50) to (-50, 0). Position and scale stay out of them: applied here,
    // x would be 5 - 100 * 0.01 = 4.
    EXPECT_NEAR(l.quads[0].corners[0].x, -100, 1e-3f);
    EXPECT_NEAR(l.quads[0].corners[2].y, 0, 1e-3f);
}

TEST_F(UIRendererTest, HiddenThingsAreNotDrawn) {
    Image* inactive = uitest::ImageBox("Inactive", canvas->transform(), {0, 0}, {10, 10});
    inactive->gameObject()->SetActive(false);
    Image* disabled = uitest::ImageBox("Disabled", canvas->transform(), {0, 0}, {10, 10});
    disabled->SetEnabled(false);
    Image* clear = uitest::ImageBox("Clear", canvas->transform(), {0, 0}, {10, 10});
    clear->SetColor(Color::clear());
    Image* empty = uitest::ImageBox("EmptyFill", canvas->transform(), {0, 0}, {10, 10});
    empty->SetType(Image::Type::Filled);
    empty->SetFillAmount(0);
    // A switched-off nested canvas hides its subtree.
    auto* nested = uitest::Box("Nested", canvas->transform(), {0, 0}, {10, 10});
    nested->gameObject()->AddComponent<Canvas>()->SetEnabled(false);
    uitest::ImageBox("UnderNested", nested->transform(), {0, 0}, {10, 10});
    Image* shown = uitest::ImageBox("Shown", canvas->transform(), {0, 0}, {10, 10});
    shown->SetColor(Color::green());
    auto lists = Build();
    // The enabled screen canvas is the only one with a list; the switched-off nested canvas adds
    // none of its own.
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].list.quads.size(), 1u);
    EXPECT_EQ(lists[0].list.quads[0].color, Color::green());
}

// One row of the alpha table. The image itself has alpha 0.8, so expected is 0.8 * inner * outer *
// aboveCanvas, or just 0.8 * inner when the inner group ignores its parents. For "Nested" that is
// 0.8 * 0.5 * 0.5 = 0.2, and with the flag set 0.4.
struct AlphaCase {
    const char* name;
    float outer, inner;
    bool innerIgnoresParents;
    float aboveCanvas;  // a group on an object above the canvas; 1 for none
    float expected;
};

class GroupAlpha : public UIRendererTest, public testing::WithParamInterface<AlphaCase> {};

TEST_P(GroupAlpha, MultipliesDownTheHierarchy) {
    const AlphaCase& c = GetParam();
    if (c.aboveCanvas < 1) {
        GameObject* holder = GameObject::Create("Holder");
        holder->AddComponent<CanvasGroup>()->SetAlpha(c.aboveCanvas);
        canvas->transform()->SetParent(holder->transform(), true);
    }
    auto* outer = uitest::Box("Outer", canvas->transform(), {0, 0}, {100, 100});
    outer->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(c.outer);
    auto* inner = uitest::Box("Inner", outer->transform(), {0, 0}, {100, 100});
    auto* g = inner->gameObject()->AddComponent<CanvasGroup>();
    g->SetAlpha(c.inner);
    g->SetIgnoreParentGroups(c.innerIgnoresParents);
    // The image sits on the same object as the inner group, so a group has to act on its own
    // object as well as on those below.
    Image* img = inner->gameObject()->AddComponent<Image>();
    img->SetColor(Color(1, 1, 1, 0.8f));
    auto lists = Build();
    ASSERT_EQ(lists[0].list.quads.size(), 1u);
    EXPECT_NEAR(lists[0].list.quads[0].color.a, c.expected, 1e-6f);
    // Group alpha must touch only the alpha channel; the colour is not multiplied by it.
    EXPECT_FLOAT_EQ(lists[0].list.quads[0].color.r, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupAlpha,
                         testing::Values(AlphaCase{"Single", 1, 0.5f, false, 1, 0.4f},
                                         AlphaCase{"Nested", 0.5f, 0.5f, false, 1, 0.2f},
                                         AlphaCase{"IgnoringParents", 0.5f, 0.5f, true, 1, 0.4f},
                                         AlphaCase{"AboveTheCanvas", 1, 1, false, 0.25f, 0.2f},
                                         AlphaCase{"IgnoringAboveTheCanvas", 1, 1, true, 0.25f, 0.8f}),
                         [](const testing::TestParamInfo<AlphaCase>& i) {
                             // The name becomes part of the test's name, so GoogleTest needs it to
                             // be unique and made of letters, digits and underscores.
                             return std::string(i.param.name);
                         });

TEST_F(UIRendererTest, FillSettingsReachTheRenderer) {
    auto tex = std::make_shared<Texture2D>(8, 8);
    Image* zone = uitest::ImageBox("Zone", canvas->transform(), {0, 0}, {100, 100});
    zone->SetSprite(Sprite::Create(tex));
    zone->SetType(Image::Type::Filled);
    zone->SetFillMethod(Image::FillMethod::Radial360);
    zone->SetFillAmount(30.0f / 360.0f);
    zone->SetFillOrigin(static_cast<int>(Image::Origin360::Top));
    zone->SetFillClockwise(false);
    Image* plain = uitest::ImageBox("Plain", canvas->transform(), {0, 0}, {100, 100});
    plain->SetFillAmount(0.5f);  // only filled images carry a fill
    auto lists = Build();
    // Zone was added first and so is quad 0; Plain is quad 1.
    const UIQuad& q = lists[0].list.quads.at(0);
    EXPECT_EQ(q.sprite, zone->sprite().get());
    EXPECT_EQ(q.type, UIImageType::Filled);
    EXPECT_EQ(q.fillMethod, UIFillMethod::Radial360);
    EXPECT_FLOAT_EQ(q.fillAmount, 30.0f / 360.0f);
    EXPECT_EQ(q.fillOrigin, 2);
    EXPECT_FALSE(q.fillClockwise);
    const UIQuad& p = lists[0].list.quads.at(1);
    EXPECT_EQ(p.sprite, nullptr);
    EXPECT_EQ(p.fillMethod, UIFillMethod::None);
    EXPECT_FLOAT_EQ(p.fillAmount, 1);
    // The fill amount is a fraction.
    zone->SetFillAmount(2);
    EXPECT_FLOAT_EQ(zone->fillAmount(), 1);
}

TEST_F(UIRendererTest, MasksClipAndNestedMasksIntersect) {
    auto* outer = uitest::Box("Outer", canvas->transform(), {100, 100}, {300, 300});
    outer->gameObject()->AddComponent<RectMask2D>();
    uitest::ImageBox("InOuter", outer->transform(), {0, 0}, {50, 50});
    auto* inner = uitest::Box("Inner", outer->transform(), {200, 200}, {300, 300});
    inner->gameObject()->AddComponent<RectMask2D>();
    uitest::ImageBox("InInner", inner->transform(), {0, 0}, {50, 50});
    uitest::ImageBox("Free", canvas->transform(), {0, 0}, {50, 50});
    auto lists = Build();
    const auto& quads = lists[0].list.quads;
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].clip, Rect(100, 100, 300, 300));
    // Outer covers 100..400 and inner 300..600 on both axes, so what they share is 300..400.
    EXPECT_EQ(quads[1].clip, Rect(300, 300, 100, 100));
    // A clip of width 0 stands for no mask. A quad with nothing left of its clip can't be told
    // apart from that, so it has to be dropped, as checked below.
    EXPECT_EQ(quads[2].clip.width, 0);
    // Wholly clipped away: not drawn at all.
    inner->SetAnchoredPosition({400, 400});
    EXPECT_EQ(Build()[0].list.quads.size(), 2u);
}

TEST_F(UIRendererTest, TextRunsCarryTheirSettingsInPixels) {
    Application::SetScreenSize(540, 960);  // canvas scale 0.5
    auto* t =
        uitest::Box("Score", canvas->transform(), {0, 0}, {400, 100})->gameObject()->AddComponent<Text>();
    t->SetText("+{0}");
    t->SetFont("Roboto Condensed");
    t->SetFontSize(60);
    t->SetAlignment(TextAnchor::MiddleRight);
    t->SetBold(true);
    t->SetWrap(false);
    t->SetLineSpacing(1.2f);
    t->SetOutline(Color::black(), 4);
    t->SetColor(Color(1, 1, 0, 0.5f));
    auto lists = Build();
    ASSERT_EQ(lists[0].list.texts.size(), 1u);
    const UITextRun& r = lists[0].list.texts[0];
    EXPECT_EQ(r.text, "+{0}");
    EXPECT_EQ(r.font, "Roboto Condensed");
    // The canvas is scaled by 0.5, so lengths are halved: font size 60 to 30, outline 4 to 2, and
    // the 400 x 100 box to 200 x 50. Line spacing is a ratio and stays 1.2.
    EXPECT_FLOAT_EQ(r.fontSize, 30);
    EXPECT_EQ(r.alignment, TextAnchor::MiddleRight);
    EXPECT_TRUE(r.bold);
    EXPECT_FALSE(r.wrap);
    EXPECT_FLOAT_EQ(r.lineSpacing, 1.2f);
    EXPECT_FLOAT_EQ(r.outlineWidth, 2);
    // The outline is opaque black but takes on the text's alpha of 0.5, so both fade together.
    EXPECT_FLOAT_EQ(r.outlineColor.a, 0.5f);
    EXPECT_EQ(r.corners[2], Vector2(200, 50));
}

TEST_F(UIRendererTest, RawImagesCarryTheirTextureAndUvs) {
    auto tex = std::make_shared<Texture2D>(64, 32);
    auto* raw =
        uitest::Box("Preview", canvas->transform(), {0, 0}, {10, 10})->gameObject()->AddComponent<RawImage>();
    raw->SetTexture(tex);
    raw->SetUvRect({0.5f, 0, 0.5f, 1});
    // Native size counts only the part of the texture that the uv rect shows, 64 * 0.5 by 32 * 1,
    // so texture and uv rect have to be set before this call.
    raw->SetNativeSize();
    EXPECT_EQ(raw->rectTransform()->sizeDelta(), Vector2(32, 32));
    const UIQuad& q = Build()[0].list.quads.at(0);
    EXPECT_EQ(q.texture, tex.get());
    EXPECT_EQ(q.uvRect, Rect(0.5f, 0, 0.5f, 1));
}

TEST_F(UIRendererTest, PreserveAspectFitsTheSpriteAroundThePivot) {
    auto tex = std::make_shared<Texture2D>(20, 10);
    Image* img = uitest::ImageBox("Logo", canvas->transform(), {0, 0}, {100, 100});
    img->SetSprite(Sprite::Create(tex));
    img->SetPreserveAspect(true);
    const UIQuad& q = Build()[0].list.quads.at(0);
    EXPECT_EQ(q.corners[0], Vector2(0, 0));  // pivot at the bottom: kept at the bottom edge
    // The sprite is twice as wide as high, so the full width of 100 leaves a height of 50.
    EXPECT_EQ(q.corners[2], Vector2(100, 50));
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->sizeDelta(), Vector2(20, 10));
}

TEST_F(UIRendererTest, ButtonsShowPressedAndDisabledColours) {
    int clicks = 0;
    Button* b = uitest::ButtonBox("Play", canvas->transform(), {0, 0}, {100, 100}, &clicks);
    ui::PointerDown({50, 50});
    EXPECT_EQ(Build()[0].list.quads.at(0).color, b->colors().pressedColor);
    ui::PointerUp({50, 50});
    EXPECT_EQ(clicks, 1);
    b->SetInteractable(false);
    EXPECT_EQ(Build()[0].list.quads.at(0).color, b->colors().disabledColor);
    // The button is made interactable again first, so the disabled colour seen next can only come
    // from the group.
    b->SetInteractable(true);
    // A group that forbids interaction greys it too, and it does not click.
    auto* g = canvas->gameObject()->AddComponent<CanvasGroup>();
    g->SetInteractable(false);
    EXPECT_EQ(Build()[0].list.quads.at(0).color, b->colors().disabledColor);
    ui::PressAt({50, 50});
    EXPECT_EQ(clicks, 1);
    g->SetInteractable(true);
    EXPECT_EQ(Build()[0].list.quads.at(0).color, b->colors().normalColor);
}

TEST_F(UIRendererTest, TheSubmitHookSendsEachFramesLists) {
    uitest::ImageBox("A", canvas->transform(), {0, 0}, {10, 10});
    Canvas* world = CreateCanvas("World", Canvas::RenderMode::WorldSpace);
    std::vector<bool> worldFlags;
    size_t quads = 0;
    UIRenderer::SetSubmitFunction([&](const UIDrawList& l, const Matrix4x4* world) {
        worldFlags.push_back(world != nullptr);
        quads += l.quads.size();
    });
    Runtime::Current().Tick(1.0f / 60.0f);
    EXPECT_EQ(worldFlags, (std::vector<bool>{true, false}));
    EXPECT_EQ(quads, 1u);
    world->SetEnabled(false);
    Runtime::Current().Tick(1.0f / 60.0f);
    // Two lists came from the first tick and one from the second, as the disabled world canvas is
    // no longer sent.
    EXPECT_EQ(worldFlags.size(), 3u);
}

TEST(TextMeasure, EstimatesUntilRealMetricsArePlugged) {
    Canvas* canvas = uitest::ScreenCanvas();
    auto* t =
        uitest::Box("Label", canvas->transform(), {0, 0}, {60, 100})->gameObject()->AddComponent<Text>();
    t->SetFontSize(40);
    t->SetText("abcd\né");
    // The estimate takes half the font size per character, and the longest line counts: 4 * 20 =
    // 80. At 60 wide three characters fit, which is why "abcd" breaks.
    EXPECT_FLOAT_EQ(t->preferredWidth(), 80);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 120);  // "abcd" takes two lines at 60 wide, "é" one
    // Starts at a value no request would carry, so the 0 read later proves that the function was
    // called. That 0 means no width limit, while preferredHeight passes the box's width of 60.
    float seenMax = -1;
    Text::SetMeasureFunction([&seenMax](const TextMeasureRequest& r) {
        seenMax = r.maxWidth;
        return Vector2(static_cast<float>(r.text.size()), r.fontSize);
    });
    // "abcd" is 4 bytes, the line break 1 and "é" 2.
    EXPECT_FLOAT_EQ(t->preferredWidth(), 7);  // bytes, as the plugged function counts them
    EXPECT_FLOAT_EQ(seenMax, 0);
    t->preferredHeight();
    EXPECT_FLOAT_EQ(seenMax, 60);
    // An empty function brings the estimate back. It also lets go of the lambda, which refers to
    // the local seenMax and must not be called once this test has returned.
    Text::SetMeasureFunction({});
    EXPECT_FLOAT_EQ(t->preferredWidth(), 80);
}

}  // namespace
