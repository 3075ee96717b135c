// Renders small scenes offscreen (SDL's offscreen video driver, EGL) and checks the pixels. Skipped
// only when no GL context can be made on this machine.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/gl/Screenshot.h"
#include "engine/backends/sdl/Window.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"

using namespace engine;

namespace {
constexpr int kW = 180, kH = 320;

struct Rgb {
    int r, g, b;
};
Rgb At(const Texture2D& t, int x, int yFromTop) {
    const uint8_t* p = &t.pixels()[(static_cast<size_t>(yFromTop) * static_cast<size_t>(t.width()) +
                                    static_cast<size_t>(x)) *
                                   4];
    return {p[0], p[1], p[2]};
}
// Pixel in bottom-left coordinates, as the UI places things.
Rgb AtUI(const Texture2D& t, int x, int y) {
    return At(t, x, t.height() - 1 - y);
}

class Offscreen : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.offscreen = true;
        o.vsync = false;
        o.gles = GetParam();
        o.highDpi = false;
        std::string why;
        window = Window::Create(o, &why);
        if (!window) GTEST_SKIP() << "no GL context: " << why;
        renderer = GLRenderer::Create(&why);
        ASSERT_NE(renderer, nullptr) << why;
        ASSERT_EQ(renderer->isGles(), GetParam());
        RenderQueue::Get().SetBackend(renderer.get());
    }
    void TearDown() override {
        if (Runtime::CurrentOrNull()) RenderQueue::Get().SetBackend(nullptr);
        renderer.reset();
        window.reset();
    }
    Texture2D Shot() {
        Runtime::Current().Tick(1.0f / 60.0f);
        Texture2D t(1, 1);
        EXPECT_TRUE(Screenshot::Capture(*renderer, t));
        window->SwapBuffers();
        return t;
    }
    MeshRenderer* Add(PrimitiveType type, Vector3 pos, Vector3 scale, std::shared_ptr<Material> m) {
        auto* go = GameObject::Create("obj");
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale(scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(MeshBuilder::Primitive(type));
        r->SetSharedMaterial(std::move(m));
        return r;
    }
    Camera* MainCamera(Vector3 pos, Vector3 lookAt) {
        auto* go = GameObject::Create("cam");
        go->transform()->SetPosition(pos);
        go->transform()->LookAt(lookAt);
        auto* c = go->AddComponent<Camera>();
        c->SetTaggedMain(true);
        return c;
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<GLRenderer> renderer;
};

UIQuad Square(float x, float y, float s, Color c) {
    UIQuad q;
    q.corners[0] = {x, y};
    q.corners[1] = {x, y + s};
    q.corners[2] = {x + s, y + s};
    q.corners[3] = {x + s, y};
    q.color = c;
    return q;
}
}  // namespace

TEST_P(Offscreen, SkyGroundLitBoxAndUI) {
    ASSERT_EQ(window->drawableWidth(), kW);
    MainCamera({0, 2.5f, -8}, {0, 1, 0});
    GameObject::Create("sun")->AddComponent<Light>()->transform()->SetRotation(Quaternion::Euler(45, 20, 0));
    auto green = Material::Create("Standard", "Grass");
    green->SetColor(Color::FromBytes(40, 160, 60));
    Add(PrimitiveType::Plane, {0, 0, 0}, {20, 1, 20}, green);
    auto red = Material::Create("Standard", "Red");
    red->SetColor(Color::red());
    Add(PrimitiveType::Cube, {0, 1, 0}, {2, 2, 2}, red);

    UIDrawList ui;
    ui.Add(Square(10, 10, 40, Color::blue()));                        // bottom-left corner
    UIQuad radial = Square(kW - 90, kH - 90, 80, Color(1, 0, 1, 1));  // over the sky
    radial.type = UIImageType::Filled;
    radial.fillMethod = UIFillMethod::Radial360;
    radial.fillAmount = 0.25f;
    ui.Add(radial);
    Runtime::Current().AddHook(FramePhase::Render, 0, [&] { RenderQueue::Get().SubmitUI(ui, nullptr); });

    Texture2D t = Shot();
    if (const char* dump = std::getenv("PD_SHOT_DUMP"))
        Screenshot::WritePng(t, std::string(dump) + (GetParam() ? "_es.png" : "_gl.png"));
    ASSERT_EQ(t.width(), kW);
    ASSERT_EQ(t.height(), kH);
    Rgb sky = At(t, kW / 2, 5);
    EXPECT_GT(sky.b, sky.r) << "sky at the top";
    EXPECT_GT(sky.b, 150);
    Rgb ground = At(t, kW / 2, kH - 80);
    EXPECT_GT(ground.g, ground.r + 40) << "ground at the bottom";
    EXPECT_GT(ground.g, ground.b + 40);
    // The box's face towards the camera: lit red, not black (inside faces would show with a
    // wrong winding and look dark).
    Vector3 boxFace = Camera::main()->WorldToScreenPoint({0, 1, -1});
    Rgb box = AtUI(t, static_cast<int>(boxFace.x), static_cast<int>(boxFace.y));
    EXPECT_GT(box.r, 120);
    EXPECT_LT(box.g, 60);
    EXPECT_LT(box.b, 60);
    Rgb quad = AtUI(t, 30, 30);
    EXPECT_EQ(quad.b, 255);
    EXPECT_EQ(quad.r, 0);
    Rgb outside = AtUI(t, 60, 30);
    EXPECT_LT(outside.b, 200);
    // Radial 0.25 from the bottom, clockwise: the lower-left quarter only.
    float cx = kW - 90 + 40, cy = kH - 90 + 40;
    auto magenta = [&](float dx, float dy) {
        Rgb p = AtUI(t, static_cast<int>(cx + dx), static_cast<int>(cy + dy));
        return p.r > 200 && p.b > 200 && p.g < 50;
    };
    EXPECT_TRUE(magenta(-20, -20));
    EXPECT_FALSE(magenta(20, -20));
    EXPECT_FALSE(magenta(20, 20));
    EXPECT_FALSE(magenta(-20, 20));
    EXPECT_LE(renderer->lastStats().drawCalls, 6);
}

// A camera with a light of its own draws with it, in place of the sun and the ambient; the others
// keep the scene's.
TEST_P(Offscreen, ACamerasOwnLightReplacesTheSunForWhatItDraws) {
    Camera* cam = MainCamera({0, 1, -8}, {0, 1, 0});
    cam->SetClearFlags(Camera::ClearFlags::SolidColor);
    cam->SetBackgroundColor(Color::black());
    // The sun straight down grazes the box's face towards the camera: only the ambient lights it.
    GameObject::Create("sun")->AddComponent<Light>()->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    auto white = Material::Create("Standard", "White");
    Add(PrimitiveType::Cube, {0, 1, 0}, {2, 2, 2}, white);
    const Vector3 face = cam->WorldToScreenPoint({0, 1, -1});
    auto brightness = [&](const Texture2D& t) {
        Rgb p = AtUI(t, static_cast<int>(face.x), static_cast<int>(face.y));
        return p.r + p.g + p.b;
    };
    const int bySun = brightness(Shot());
    cam->SetOwnLight({0, 0, 1}, Color::white(), Color::white());
    const int byOwn = brightness(Shot());
    EXPECT_GT(byOwn, bySun + 150) << "lit head-on by the camera's light";
    cam->SetOwnLight({0, 0, -1}, Color::black(), Color::black());
    EXPECT_LT(brightness(Shot()), 30) << "lit from behind, no ambient: dark";
}

TEST_P(Offscreen, MirroredAndInstancedMeshesShowTheirOutside) {
    Camera* cam = MainCamera({0, 0, -10}, {0, 0, 0});
    cam->SetClearFlags(Camera::ClearFlags::SolidColor);
    cam->SetBackgroundColor(Color::black());
    auto red = Material::Create("Unlit", "Red");
    red->SetColor(Color::red());
    // Two halves of a sphere would show; an inside-out one draws only its far half, which an unlit
    // material cannot tell apart, so the check is on a lit one.
    auto lit = Material::Create("Standard", "Lit");
    lit->SetColor(Color::white());
    GameObject::Create("sun")->AddComponent<Light>()->transform()->SetRotation(
        Quaternion::LookRotation({0, 0, 1}));
    Add(PrimitiveType::Sphere, {-2.5f, 0, 0}, {3, 3, 3}, lit);
    Add(PrimitiveType::Sphere, {2.5f, 0, 0}, {-3, 3, 3}, lit);  // mirrored
    for (int i = 0; i < 40; ++i)
        Add(PrimitiveType::Cube,
            {-2.5f + static_cast<float>(i % 10) * 0.5f, -4.0f + static_cast<float>(i / 10) * 0.3f, 0},
            {0.2f, 0.2f, 0.2f}, red);
    Texture2D t = Shot();
    for (float x : {-2.5f, 2.5f}) {
        Vector3 s = cam->WorldToScreenPoint({x, 0, -1.5f});
        Rgb c = AtUI(t, static_cast<int>(s.x), static_cast<int>(s.y));
        // The light shines along the view: the facing side is bright, the far inside would be dark.
        EXPECT_GT(c.r, 180) << "sphere at " << x;
    }
    // Two spheres (one mirrored) and one call for all forty cubes.
    EXPECT_EQ(renderer->lastStats().drawCalls, 3);
    EXPECT_EQ(renderer->lastStats().instances, 42);
}

// Flat-faced meshes are lit per vertex, curved ones per pixel: the two must light a flat face the
// same, with a texture or without, in the sun and in a camera's own light.
TEST_P(Offscreen, FlatFacesLitPerVertexMatchTheLightPerPixel) {
    Camera* cam = MainCamera({0, 3, -9}, {0, 0.5f, 0});
    GameObject::Create("sun")->AddComponent<Light>()->transform()->SetRotation(Quaternion::Euler(40, -30, 0));
    auto plain = Material::Create("Standard", "Plain");
    plain->SetColor(Color::FromBytes(200, 60, 40));
    auto textured = Material::Create("Standard", "Textured");
    auto tex = std::make_shared<Texture2D>(2, 2);
    for (int i = 0; i < 4; ++i)
        tex->SetPixel(i % 2, i / 2, i % 3 ? Color::FromBytes(60, 120, 220) : Color::FromBytes(240, 230, 90));
    tex->MarkChanged();
    textured->SetMainTexture(tex);
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 6; ++i) {
        MeshRenderer* r = Add(PrimitiveType::Cube, {-3.0f + 1.2f * static_cast<float>(i), 0.8f, 0.0f},
                              {1.0f, 1.6f, 1.0f}, i % 2 ? textured : plain);
        r->transform()->SetRotation(
            Quaternion::Euler(15.0f * static_cast<float>(i), 35.0f * static_cast<float>(i), 0));
        boxes.push_back(r);
    }
    for (int light = 0; light < 2; ++light) {
        if (light == 1)
            cam->SetOwnLight({0.3f, -0.4f, 1.0f}, Color::FromBytes(150, 160, 180),
                             Color::FromBytes(90, 80, 70));
        for (MeshRenderer* r : boxes)
            r->SetMesh(MeshBuilder::Primitive(PrimitiveType::Cube));
        const Texture2D perVertex = Shot();
        // One corner's normal nudged off its face: the mesh is no longer flat-faced, so it is lit
        // per pixel, and the nudge itself is far below a step of colour.
        for (MeshRenderer* r : boxes) {
            auto curved = std::make_shared<Mesh>(*MeshBuilder::Primitive(PrimitiveType::Cube));
            curved->normals[0] = (curved->normals[0] + Vector3{0.004f, 0.004f, 0.0f}).normalized();
            curved->MarkChanged();
            r->SetMesh(curved);
        }
        const Texture2D perPixel = Shot();
        int worst = 0, box = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Rgb a = At(perVertex, x, y), b = At(perPixel, x, y);
                const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                worst = std::max(worst, d);
                box += a.r != At(perVertex, 0, 0).r;
            }
        EXPECT_GT(box, 1000) << "the boxes are in the picture";
        EXPECT_LE(worst, 3) << (light ? "the camera's light" : "the sun");
    }
}

TEST_P(Offscreen, RenderTextureFeedsARawImage) {
    auto rt = std::make_shared<RenderTexture>(64, 64, true, "Preview");
    auto* previewGo = GameObject::Create("preview");
    previewGo->transform()->SetPosition({100, 0, -5});
    auto* preview = previewGo->AddComponent<Camera>();
    preview->SetTargetTexture(rt);
    preview->SetClearFlags(Camera::ClearFlags::SolidColor);
    preview->SetBackgroundColor(Color::FromBytes(255, 128, 0));
    Camera* cam = MainCamera({0, 0, -10}, {0, 0, 0});
    cam->SetClearFlags(Camera::ClearFlags::SolidColor);
    cam->SetBackgroundColor(Color::black());

    UIDrawList ui;
    UIQuad raw = Square(20, 20, 100, Color::white());
    raw.texture = rt->texture().get();
    ui.Add(raw);
    Runtime::Current().AddHook(FramePhase::Render, 0, [&] { RenderQueue::Get().SubmitUI(ui, nullptr); });
    Texture2D t = Shot();
    Rgb p = AtUI(t, 70, 70);
    EXPECT_EQ(p.r, 255);
    EXPECT_NEAR(p.g, 128, 1);
    EXPECT_EQ(p.b, 0);
    Texture2D back(1, 1);
    ASSERT_TRUE(rt->ReadPixels(back));
    EXPECT_EQ(back.width(), 64);
    EXPECT_NEAR(back.GetPixel(10, 10).g, 128.0f / 255.0f, 0.01f);
}

// A texture drawn at an eighth of its size reads its third mipmap level: each level must hold the
// means of the one above, the right way up.
TEST_P(Offscreen, AMinifiedTextureShowsTheMeanOfItsTexelsTheRightWayUp) {
    constexpr int n = 128;
    auto tex = std::make_shared<Texture2D>(n, n, "Mips");
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Left: black with a white line every eight columns, a quarter of them (sampled without
            // mipmaps, the screen's pixels land between two black columns); right: red over blue
            // (row 0 is the top).
            Color c = x < n / 2 ? (x % 8 >= 6 ? Color::white() : Color::black())
                                : (y < n / 2 ? Color::FromBytes(255, 0, 0) : Color::FromBytes(0, 0, 255));
            tex->SetPixel(x, y, c);
        }
    Camera* cam = MainCamera({0, 0, -10}, {0, 0, 0});
    cam->SetClearFlags(Camera::ClearFlags::SolidColor);
    cam->SetBackgroundColor(Color::black());
    UIDrawList ui;
    UIQuad q = Square(20, 20, n / 8, Color::white());
    q.texture = tex.get();
    ui.Add(q);
    Runtime::Current().AddHook(FramePhase::Render, 0, [&] { RenderQueue::Get().SubmitUI(ui, nullptr); });
    Texture2D t = Shot();
    for (int y : {22, 25, 30, 33}) {
        const Rgb grey = AtUI(t, 24, y);
        EXPECT_NEAR(grey.r, 64, 6) << y;
        EXPECT_NEAR(grey.g, 64, 6) << y;
    }
    const Rgb top = AtUI(t, 32, 33), bottom = AtUI(t, 32, 22);
    EXPECT_GT(top.r, 240);
    EXPECT_LT(top.b, 15);
    EXPECT_GT(bottom.b, 240);
    EXPECT_LT(bottom.r, 15);
}

TEST_P(Offscreen, PngRoundTrip) {
    Camera* cam = MainCamera({0, 0, -10}, {0, 0, 0});
    cam->SetClearFlags(Camera::ClearFlags::SolidColor);
    cam->SetBackgroundColor(Color::FromBytes(10, 200, 30));
    UIDrawList ui;
    ui.Add(Square(0, kH - 20, 20, Color::white()));  // top-left corner
    Runtime::Current().AddHook(FramePhase::Render, 0, [&] { RenderQueue::Get().SubmitUI(ui, nullptr); });
    Runtime::Current().Tick(1.0f / 60.0f);
    auto path = std::filesystem::temp_directory_path() / ("pd_shot_" + std::to_string(GetParam()) + ".png");
    std::string why;
    ASSERT_TRUE(Screenshot::CaptureToPng(*renderer, path.string(), &why)) << why;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    EXPECT_EQ(data[0], 255) << "the first PNG row is the top of the screen";
    size_t mid = (static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4;
    EXPECT_EQ(data[mid + 1], 200);
    stbi_image_free(data);
    std::filesystem::remove(path);
    EXPECT_FALSE(Screenshot::WritePng(Texture2D(4, 4), "/nonexistent-dir/x.png", &why));
}

// Rows are filtered and compressed a strip at a time; noise (every filter gets chosen somewhere)
// over more than one strip must come back exactly, alpha included.
TEST(Png, WritesEveryPixelExactly) {
    for (auto [w, h] : {std::pair{1, 1}, {37, 23}, {300, 250}}) {
        Texture2D t(w, h);
        uint32_t seed = 12345;
        for (size_t i = 0; i < t.pixels().size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            // Smooth areas and noise, so rows differ in which filter suits them.
            t.pixels()[i] = (i / 4 / static_cast<size_t>(w)) % 3 == 0 ? static_cast<uint8_t>(i / 4)
                                                                      : static_cast<uint8_t>(seed >> 24);
        }
        auto path = std::filesystem::temp_directory_path() / ("pd_png_" + std::to_string(w) + ".png");
        std::string why;
        ASSERT_TRUE(Screenshot::WritePng(t, path.string(), &why)) << why;
        int rw = 0, rh = 0, n = 0;
        unsigned char* data = stbi_load(path.string().c_str(), &rw, &rh, &n, 4);
        ASSERT_NE(data, nullptr) << stbi_failure_reason();
        EXPECT_EQ(rw, w);
        EXPECT_EQ(rh, h);
        EXPECT_TRUE(std::equal(t.pixels().begin(), t.pixels().end(), data)) << w << "x" << h;
        stbi_image_free(data);
        std::filesystem::remove(path);
    }
}

// The shaders are written once; desktop GL and GLES must draw the same picture (within a unit of
// rounding in blended pixels).
TEST(OffscreenApis, GlAndGlesAgree) {
    auto* camGo = GameObject::Create("cam");
    camGo->transform()->SetPosition({0, 3, -8});
    camGo->transform()->LookAt({0, 0, 2});
    camGo->AddComponent<Camera>()->SetTaggedMain(true);
    auto pitch = Material::Create("DetailOverlay");
    auto grass = std::make_shared<Texture2D>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            grass->SetPixel(x, y, (x + y) % 2 ? Color::white() : Color::grey());
    grass->repeat = true;
    grass->MarkChanged();
    pitch->SetTexture(ShaderIds::MainTex, grass);
    pitch->SetColor(ShaderIds::MainColor, Color::FromBytes(6, 171, 95));
    auto* field = GameObject::Create("field")->AddComponent<MeshRenderer>();
    field->SetMesh(MeshBuilder::Plane(20, 20));
    field->SetSharedMaterial(pitch);
    auto* ball = GameObject::Create("ball")->AddComponent<MeshRenderer>();
    ball->transform()->SetPosition({0, 1, 0});
    ball->SetMesh(MeshBuilder::Primitive(PrimitiveType::Sphere));
    ball->SetSharedMaterial(Material::Create("Standard"));
    ball->SetCastShadows(true);
    Texture2D shots[2] = {Texture2D(1, 1), Texture2D(1, 1)};
    for (int api = 0; api < 2; ++api) {
        WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.offscreen = true;
        o.vsync = false;
        o.gles = api == 1;
        std::string why;
        auto window = Window::Create(o, &why);
        if (!window) GTEST_SKIP() << why;
        auto renderer = GLRenderer::Create(&why);
        ASSERT_NE(renderer, nullptr) << why;
        RenderQueue::Get().SetBackend(renderer.get());
        Runtime::Current().Tick(1.0f / 60.0f);
        ASSERT_TRUE(Screenshot::Capture(*renderer, shots[api]));
        RenderQueue::Get().SetBackend(nullptr);
    }
    int worst = 0;
    for (size_t i = 0; i < shots[0].pixels().size(); ++i)
        worst = std::max(worst, std::abs(shots[0].pixels()[i] - shots[1].pixels()[i]));
    EXPECT_LE(worst, 1);
}

INSTANTIATE_TEST_SUITE_P(GlAndGles, Offscreen, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Gles3" : "Gl33"; });
