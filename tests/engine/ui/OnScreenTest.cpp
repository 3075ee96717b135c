// The toolkit's widgets drawn for real, offscreen through the GL renderer at a phone's portrait
// size: a 3D preview through a render texture, toggles, an input field, a drop-down and a list with
// its scroll bar. PD_SHOT_DUMP=<path.png> writes the picture. Skipped only without a GL context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "UITestSupport.h"
#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/gl/Screenshot.h"
#include "engine/backends/sdl/Window.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroupUI.h"
#include "engine/ui/ToggleUI.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UITest.h"

namespace {
using namespace engine;

// Half the canvas's 1080 x 1920 units, so one pixel is two units. The pixel checks at the end
// divide canvas positions by 2 for this reason.
constexpr int kW = 540, kH = 960;
const Color kInk = Color::FromBytes(33, 33, 33);
const Color kPanel = Color::FromBytes(245, 247, 242);
const Color kAccent = Color::FromBytes(46, 160, 67);

struct Rgb {
    int r, g, b;
};
// Reads one pixel with y counted upwards from the bottom, as the UI places things, while the
// picture stores its top row first with four bytes per pixel. In a 540 x 960 picture, (165, 710)
// is row 960 - 1 - 710 = 249 and byte (249 * 540 + 165) * 4 = 538500. The point must lie inside
// the picture, as no bounds are checked here.
Rgb AtUI(const Texture2D& t, int x, int y) {
    const uint8_t* p = &t.pixels()[(static_cast<size_t>(t.height() - 1 - y) * static_cast<size_t>(t.width()) +
                                    static_cast<size_t>(x)) *
                                   4];
    return {p[0], p[1], p[2]};
}

// Labels take no raycasts, so a tap on the words reaches the toggle, field or drop-down
// underneath.
Text* Label(const std::string& name, Transform* parent, Vector2 at, Vector2 size, const std::string& s,
            int fontSize, Color c, TextAnchor a = TextAnchor::MiddleLeft) {
    auto* t = uitest::Box(name, parent, at, size)->gameObject()->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(fontSize);
    t->SetColor(c);
    t->SetAlignment(a);
    t->SetRaycastTarget(false);
    return t;
}

// Keeps the pointer to the number's text, so a cell can be relabelled without searching its
// children.
class LevelCell : public ListViewCell {
public:
    Text* number = nullptr;
};

// Supplies the strip with its cells. Forty cells of 180 units come to 7200 before spacing and
// margins, against a strip 1000 wide, so there is plenty to scroll.
class Levels : public IListViewDataSource {
public:
    Template cell{"Cell", [] {
                      GameObject* go = CreateUIObject("Cell");
                      go->AddComponent<Image>()->SetColor(Color::FromBytes(36, 120, 56));
                      go->AddComponent<Button>();
                      auto* c = go->AddComponent<LevelCell>();
                      c->number = Label("Number", go->transform(), {0, 0}, {0, 0}, "", 64, Color::white(),
                                        TextAnchor::MiddleCenter);
                      auto* rt = c->number->rectTransform();
                      // Anchors at both corners with no size delta and no offset make the number
                      // fill the cell, whatever size the cell is given. That is why the label can
                      // be created with zero size above.
                      rt->SetAnchors({0, 0}, {1, 1});
                      rt->SetSizeDelta({0, 0});
                      rt->SetAnchoredPosition({0, 0});
                      c->number->SetBold(true);
                      return go;
                  }};
    int GetNumberOfCells(RecyclingListView&) override { return 40; }
    float GetCellViewSize(RecyclingListView&, int) override { return 180.0f; }
    ListViewCell* GetCellView(RecyclingListView& view, int i) override {
        // The cast holds because the template's builder adds a LevelCell to what it makes. Text
        // and name are written on every call, so a cell that showed another index before carries
        // nothing over. Index 0 is shown as 1.
        auto* c = static_cast<LevelCell*>(view.GetCellView(cell));
        c->number->SetText(std::to_string(i + 1));
        c->gameObject()->SetName("Level " + std::to_string(i + 1));
        return c;
    }
};

// Sets up a real window and renderer for each test and connects the engine to them. The window
// supplies the GL context the renderer works in, so it is created first and released last.
class OnScreen : public testing::Test {
protected:
    void SetUp() override {
        WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.offscreen = true;
        o.vsync = false;
        o.highDpi = false;
        std::string why;
        window = Window::Create(o, &why);
        // A machine without a GL context skips the test, but a renderer that fails on an existing
        // context is a failure.
        if (!window) GTEST_SKIP() << "no GL context: " << why;
        renderer = GLRenderer::Create(&why);
        ASSERT_NE(renderer, nullptr) << why;
        // The queue gets a plain pointer while the fixture keeps the ownership, so TearDown has to
        // detach it before the renderer goes.
        RenderQueue::Get().SetBackend(renderer.get());
        // Matches the window, so that layout, taps and the captured picture share one pixel grid.
        Application::SetScreenSize(kW, kH);
        // Hands the UI's draw lists to the same queue that the renderer serves as backend.
        UIRenderer::SetSubmitFunction(
            [](const UIDrawList& list, const Matrix4x4* world) { RenderQueue::Get().SubmitUI(list, world); });
        Text::SetMeasureFunction([](const TextMeasureRequest& r) {
            return MeasureText(r.text, r.font, r.fontSize, r.bold, r.lineSpacing, r.maxWidth);
        });
    }
    // This also runs after a skipped SetUp, when both pointers may be null; resetting them is then
    // harmless. The runtime may be absent too, hence the check before the queue is touched.
    void TearDown() override {
        if (Runtime::CurrentOrNull()) RenderQueue::Get().SetBackend(nullptr);
        renderer.reset();
        window.reset();
    }
    // Advances one frame, captures it and only then swaps, because the back buffer's content is
    // undefined after a swap. The 1 x 1 texture is just a start; the capture gives it the
    // picture's size. The check is an EXPECT since gtest's ASSERT macros need a function that
    // returns void.
    Texture2D Shot() {
        Runtime::Current().Tick(1.0f / 60.0f);
        Texture2D t(1, 1);
        EXPECT_TRUE(Screenshot::Capture(*renderer, t));
        window->SwapBuffers();
        return t;
    }
    // Members are destroyed in reverse order, so the renderer would still go before its window.
    std::unique_ptr<Window> window;
    std::unique_ptr<GLRenderer> renderer;
};

TEST_F(OnScreen, WidgetsAndA3DPreviewThroughARenderTexture) {
    // The scene behind the menu, and far off to the side the preview stage with its own camera.
    auto* cam = GameObject::Create("Main")->AddComponent<Camera>();
    cam->SetTaggedMain(true);
    cam->SetClearFlags(Camera::ClearFlags::SolidColor);
    cam->SetBackgroundColor(Color::FromBytes(24, 70, 40));
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetRotation(Quaternion::Euler(40, -30, 0));
    auto preview = std::make_shared<RenderTexture>(256, 256, true, "Preview");
    auto* stage = GameObject::Create("PreviewCamera");
    stage->transform()->SetPosition({100, 1.5f, -4});
    stage->transform()->LookAt({100, 0.8f, 0});
    auto* pcam = stage->AddComponent<Camera>();
    // With a target texture this camera draws into the preview and not onto the screen.
    pcam->SetTargetTexture(preview);
    pcam->SetClearFlags(Camera::ClearFlags::SolidColor);
    pcam->SetBackgroundColor(Color::clear());  // the menu shows through around the model
    auto red = Material::Create("Standard", "Shirt");
    red->SetColor(Color::FromBytes(210, 40, 40));
    auto* model = GameObject::Create("Model");
    model->transform()->SetPosition({100, 0.8f, 0});
    model->transform()->SetRotation(Quaternion::Euler(0, 35, 0));
    model->transform()->SetLocalScale({1.2f, 1.6f, 1.2f});
    auto* mr = model->AddComponent<MeshRenderer>();
    mr->SetMesh(MeshBuilder::Primitive(PrimitiveType::Cube));
    mr->SetSharedMaterial(red);

    Canvas* canvas = uitest::ScreenCanvas();  // 1080 x 1920 units on a 540 x 960 screen
    Transform* root = canvas->transform();
    uitest::ImageBox("Panel", root, {40, 40}, {1000, 1840})->SetColor(kPanel);
    Label("Title", root, {90, 1700}, {900, 120}, "Toolkit", 84, kInk)->SetBold(true);

    Image* frame = uitest::ImageBox("PreviewFrame", root, {90, 1180}, {480, 480});
    frame->SetColor(Color::FromBytes(200, 225, 205));
    // The same size as the frame and drawn over it, so the frame's colour shows wherever the
    // preview is clear.
    auto* raw = uitest::Box("Preview", frame->transform(), {0, 0}, {480, 480})
                    ->gameObject()
                    ->AddComponent<RawImage>();
    raw->SetRenderTexture(preview);
    raw->SetRaycastTarget(false);

    auto* group = CreateUIObject("Tabs", root)->AddComponent<ToggleGroupUI>();
    const char* names[] = {"Global", "Weekly"};
    ToggleUI* tabs[2] = {};
    for (int i = 0; i < 2; ++i) {
        // The tabs stand one above the other: Global at y 1500, Weekly at 1350.
        Image* bg = uitest::ImageBox(names[i], root, {620, 1500 - i * 150.0f}, {380, 120});
        bg->SetColor(Color::white());
        auto* t = bg->gameObject()->AddComponent<ToggleUI>();
        // Both insets centre their image vertically: 25 + 70 + 25 fills the tab's 120, and 12 + 46
        // + 12 fills the box's 70.
        Image* box = uitest::ImageBox(std::string(names[i]) + "Box", bg->transform(), {20, 25}, {70, 70});
        box->SetColor(Color::FromBytes(210, 210, 210));
        box->SetRaycastTarget(false);
        Image* mark = uitest::ImageBox(std::string(names[i]) + "Check", box->transform(), {12, 12}, {46, 46});
        mark->SetColor(kAccent);
        mark->SetRaycastTarget(false);
        // The check mark is the part the toggle shows or hides, with a fade that the test waits
        // for before taking its picture.
        t->SetGraphic(mark);
        tabs[i] = t;
        t->SetGroup(group);
        Label(std::string(names[i]) + "Label", bg->transform(), {110, 0}, {260, 120}, names[i], 48, kInk);
    }

    Image* fieldBg = uitest::ImageBox("TeamName", root, {90, 1000}, {900, 130});
    fieldBg->SetColor(Color::white());
    auto* field = fieldBg->gameObject()->AddComponent<InputField>();
    field->SetTextComponent(Label("TeamText", fieldBg->transform(), {30, 0}, {840, 130}, "", 52, kInk));
    Text* hint = Label("TeamHint", fieldBg->transform(), {30, 0}, {840, 130}, "Team name", 52,
                       Color::FromBytes(160, 160, 160));
    field->SetPlaceholder(hint);
    field->SetCaretBlinkRate(0.0f);
    uitest::ImageBox("TeamLine", fieldBg->transform(), {0, 0}, {900, 6})->SetColor(kAccent);

    Image* ddBg = uitest::ImageBox("Language", root, {90, 820}, {900, 130});
    ddBg->SetColor(Color::white());
    auto* dd = ddBg->gameObject()->AddComponent<Dropdown>();
    dd->SetCaptionText(Label("LanguageCaption", ddBg->transform(), {30, 0}, {760, 130}, "", 52, kInk));
    Label("LanguageArrow", ddBg->transform(), {800, 0}, {80, 130}, "v", 52, kAccent,
          TextAnchor::MiddleCenter);
    dd->AddOptions({"English", "Deutsch", "Español", "Français"});

    Image* strip = uitest::ImageBox("Strip", root, {40, 250}, {1000, 300});
    strip->SetColor(Color::FromBytes(20, 60, 32));
    // Clips the cells to the strip, as the row is much longer than the strip is wide.
    strip->gameObject()->AddComponent<RectMask2D>();
    auto* list = strip->gameObject()->AddComponent<RecyclingListView>();
    // The list already comes with its scroll rect; it still needs a content rectangle before the
    // data is loaded.
    list->scrollRect()->SetContent(uitest::Box("Content", strip->transform(), {0, 0}, {0, 0}));
    list->SetLeftMargin(40);
    list->SetRightMargin(40);
    list->SetSpacing(30);
    // The list is given this local's address, so it has to stay in place while the frames below
    // run.
    Levels levels;
    list->SetDataSource(&levels);
    list->ReloadData();
    Image* bar = uitest::ImageBox("Bar", root, {40, 200}, {1000, 30});
    bar->SetColor(Color::FromBytes(200, 210, 200));
    auto* sb = bar->gameObject()->AddComponent<Scrollbar>();
    RectTransform* handle = uitest::Box("Handle", bar->transform(), {0, 0}, {0, 0});
    handle->gameObject()->AddComponent<Image>()->SetColor(kAccent);
    // Zero offsets put the handle's edges exactly on its anchors.
    handle->SetOffsetMin({0, 0});
    handle->SetOffsetMax({0, 0});
    sb->SetHandleRect(handle);
    list->scrollRect()->SetHorizontalScrollbar(sb);

    // Used as a player would: pick a tab, type a name, scroll the strip, open the language list.
    Runtime::Current().Run(1);
    ASSERT_TRUE(ui::Press("Weekly"));
    ASSERT_TRUE(ui::Press("TeamName"));
    EventSystem::current().EnqueueText("Ñandú FC");
    EventSystem::current().ProcessEvents();
    ui::DragBy("Strip", {-300, 0});  // screen pixels: 600 canvas units
    // Ends any glide left over from the drag, so the strip does not drift during the frames that
    // follow.
    list->scrollRect()->StopMovement();
    ASSERT_TRUE(ui::Press("Language"));
    // Twelve frames are 0.2 s at 60 frames a second.
    Runtime::Current().Run(12);  // the check mark's fade
    Texture2D t = Shot();
    // The picture is written before the checks, so it is there to look at when one of them fails.
    if (const char* dump = std::getenv("PD_SHOT_DUMP")) Screenshot::WritePng(t, dump);

    EXPECT_EQ(group->ActiveToggles(), std::vector<ToggleUI*>{tabs[1]});
    EXPECT_EQ(field->text(), "Ñandú FC");
    EXPECT_FALSE(field->isFocused());  // the drop-down took the selection
    EXPECT_TRUE(dd->isExpanded());
    // The preview: the model's shirt in the middle of the raw image, the frame behind its clear corners.
    Rgb shirt = AtUI(t, (90 + 240) / 2, (1180 + 240) / 2);
    EXPECT_GT(shirt.r, 100);
    EXPECT_LT(shirt.g, 80);
    // Ten units in from the frame's left and top edges, pixel (50, 825), where the model does not
    // reach. The expected values are the frame's own red and green, with 3 steps allowed for
    // rounding.
    Rgb corner = AtUI(t, (90 + 10) / 2, (1180 + 470) / 2);
    EXPECT_NEAR(corner.r, 200, 3);
    EXPECT_NEAR(corner.g, 225, 3);
    // The open list covers the strip below the drop-down with its light items.
    Rgb listPixel = AtUI(t, 540 / 2, (820 - 60) / 2);
    EXPECT_GT(listPixel.g, 200);
    // A ceiling, not an exact count, so small changes in how the UI is batched do not fail the
    // test.
    EXPECT_LE(renderer->lastStats().drawCalls, 40);
}

}  // namespace
