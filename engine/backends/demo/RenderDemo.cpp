// A small courtyard drawn through the real renderer: lit and instanced meshes, the detail overlay,
// blob shadows, particles, a trail, a world-space label and a screen UI with a radial fill and text.
//   pd_render_demo [--offscreen] [--gles] [--out shot.png] [--frames N] [--size WxH]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/backends/GameLoop.h"
#include "engine/backends/gl/GLRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UIDrawList.h"
#include "engine/text/Icons.h"

using namespace engine;

namespace {
// Flagstones: light squares with darker joints.
std::shared_ptr<Texture2D> Flagstones() {
    auto t = std::make_shared<Texture2D>(64, 64, "Flagstones");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The first two texels of each 32 are joint, so the 64 by 64 texture holds two stones
            // each way. The sum of the stone indices alternates the shade between 1.0 and 0.9.
            const bool joint = x % 32 < 2 || y % 32 < 2;
            float shade = joint ? 0.55f : ((x / 32 + y / 32) % 2 ? 0.9f : 1.0f);
            // A repeatable pattern, not a random one: the remainder runs from 0 to 4 and the
            // factor from 0.96 to 1.00. At x 3, y 2 it is 47 % 5 = 2, which gives 0.98.
            float noise = 0.96f + 0.04f * static_cast<float>((x * 7 + y * 13) % 5) / 4.0f;
            t->SetPixel(x, y, Color(shade * noise, shade * noise, shade * noise, 1));
        }
    t->repeat = true;
    t->MarkChanged();
    return t;
}

// A compass rose painted over the stones: a ring and a cross.
std::shared_ptr<Texture2D> Compass() {
    auto t = std::make_shared<Texture2D>(128, 128, "Compass");
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            float dx = static_cast<float>(x) - 64.0f, dy = static_cast<float>(y) - 64.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            // The ring lies between 40 and 44 texels from the centre, and the arms, three texels
            // wide, end at its outer edge. Texels outside the lines are white with zero alpha, so
            // a filtered edge fades without darkening.
            bool line =
                (r > 40.0f && r < 44.0f) || (r < 44.0f && (std::fabs(dx) < 1.5f || std::fabs(dy) < 1.5f));
            t->SetPixel(x, y, line ? Color(1, 1, 1, 0.9f) : Color(1, 1, 1, 0));
        }
    t->MarkChanged();
    return t;
}

// Returns the renderer so that the caller can go on to set shadows or a property block, or reach
// the object to add components. Callers that pass the same material share it, which is why
// per-object colours go into property blocks.
MeshRenderer* Spawn(const char* name, PrimitiveType type, Vector3 pos, Vector3 scale,
                    std::shared_ptr<Material> m) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(MeshBuilder::Primitive(type));
    r->SetSharedMaterial(std::move(m));
    return r;
}

// Circles `center` at `radius`, with `speed` in radians a second: 1.5 makes a turn in about 4.2 s.
// The height is 0.7 to 1.2 above the centre, and as |sin 2t| repeats each quarter turn there are
// four bounces a turn.
struct Orbit : Component {
    float radius = 4.0f, speed = 1.5f, t = 0.0f;
    Vector3 center;
    void Update() override {
        t += Time::deltaTime() * speed;
        transform()->SetPosition(center + Vector3{std::cos(t) * radius,
                                                  0.7f + 0.5f * std::fabs(std::sin(t * 2.0f)),
                                                  std::sin(t) * radius});
    }
};

// Kept in main for as long as the loop runs: the render hook refers to it on each frame, the ring
// quad takes a raw pointer to the sprite owned here, and the label is submitted with the address
// of labelWorld.
struct DemoUI {
    UIDrawList screen, label;
    std::shared_ptr<Sprite> ring;
    Matrix4x4 labelWorld;
};

// Runs once, from onStart. The scene goes into the current runtime; the one thing left in `ui` is
// the ring sprite, so FillUI need not build it again for each frame.
void BuildScene(DemoUI& ui) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->transform()->SetPosition({0, 13, -15});
    // Aimed after the position is set, because the direction depends on it: 13 down over 20
    // forward is about 33 degrees below level.
    camGo->transform()->LookAt({0, 0, 5});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetTaggedMain(true);
    cam->SetFieldOfView(55);

    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>();

    auto floor = Material::Create("DetailOverlay", "Floor");
    floor->SetColor(ShaderIds::MainColor, Color::FromBytes(196, 184, 164));
    floor->SetTexture(ShaderIds::MainTex, Flagstones());
    // The 6 to 8 tiling has the same ratio as the floor's 3 to 4 scale, so the stones are not
    // stretched. It relies on the repeat flag set in Flagstones.
    floor->SetVector(ShaderIds::MainTexST, {6, 8, 0, 0});
    floor->SetTexture(ShaderIds::SecondaryTex, Compass());
    Spawn("Floor", PrimitiveType::Plane, {0, 0, 8}, {3, 1, 4}, floor);

    auto red = Material::Create("Standard", "Red");
    red->SetColor(Color::red());
    Spawn("Box", PrimitiveType::Cube, {0, 1, 2}, {2, 2, 2}, red)->SetCastShadows(true);

    // Figures: one mesh and material, colours by property block, drawn as one instanced call.
    auto kit = Material::Create("Standard", "Figure");
    MaterialPropertyBlock home, away;
    home.SetColor(ShaderIds::Color, Color::FromBytes(220, 40, 40));
    away.SetColor(ShaderIds::Color, Color::FromBytes(40, 80, 220));
    // Two rows of five, 4 units apart from x -8 to 8. For i = 7 the column is 2, so x is 0, z is
    // 12 and the block is `away`.
    for (int i = 0; i < 10; ++i) {
        float x = -8.0f + static_cast<float>(i % 5) * 4.0f;
        float z = i < 5 ? 6.0f : 12.0f;
        auto* p = Spawn("Figure", PrimitiveType::Capsule, {x, 1, z}, {0.8f, 1, 0.8f}, kit);
        p->SetPropertyBlock(i < 5 ? home : away);
        p->SetCastShadows(true);
    }

    // A terrace of boxes in a few colours.
    auto fan = Material::Create("Standard", "Block");
    const Color shirts[] = {Color::FromBytes(250, 200, 40), Color::FromBytes(250, 250, 250),
                            Color::FromBytes(30, 30, 30), Color::FromBytes(200, 30, 60)};
    // 200 boxes: the columns run from x -14 to 13.3, and each row is 0.8 higher and 0.8 farther
    // back, so row 4 stands at y 3.8 and z 29.2.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 40; ++col) {
            auto* f = Spawn("Block", PrimitiveType::Cube,
                            {-14.0f + static_cast<float>(col) * 0.7f, 0.6f + static_cast<float>(row) * 0.8f,
                             26.0f + static_cast<float>(row) * 0.8f},
                            {0.5f, 0.8f, 0.4f}, fan);
            MaterialPropertyBlock b;
            // One step along a row or up a column changes the index by 3 modulo 4, so direct
            // neighbours differ in colour. Row 1, column 2 gives 13 % 4 = 1, the near-white one.
            b.SetColor(ShaderIds::Color, shirts[(row * 7 + col * 3) % 4]);
            f->SetPropertyBlock(b);
        }

    auto white = Material::Create("Standard", "Orb");
    // The spawn point is where Orbit stands at t = 0: the centre {0, 0, 4} plus radius 4 in x and
    // 0.7 in height. Change them together, or the orb jumps on its first update.
    auto* ball = Spawn("Orb", PrimitiveType::Sphere, {4, 0.7f, 4}, {1.2f, 1.2f, 1.2f}, white);
    ball->SetCastShadows(true);
    auto* orbit = ball->gameObject()->AddComponent<Orbit>();
    orbit->center = {0, 0, 4};
    auto* trail = ball->gameObject()->AddComponent<TrailRenderer>();
    trail->time = 0.6f;
    trail->widthMultiplier = 0.6f;

    auto* fx = GameObject::Create("Fountain");
    fx->transform()->SetPosition({-6, 0.2f, 2});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->shape.rotation = {-90, 0, 0};
    ps->shape.radius = 0.2f;
    ps->main.startSpeed = {6, 9};
    ps->main.startLifetime = {1.0f, 1.6f};
    ps->main.startSize = {0.3f, 0.6f};
    ps->main.gravityModifier = 1.0f;
    ps->main.startColor = {Color::FromBytes(255, 230, 80), Color::FromBytes(255, 120, 20)};
    // With lifetimes of 1.0 to 1.6 s this keeps roughly 60 to 96 particles alive once the fountain
    // has been running for a while.
    ps->emission.rateOverTime = 60;
    ps->colorOverLifetime.enabled = true;
    // White at both ends, so only the alpha changes over a particle's life.
    ps->colorOverLifetime.color = Gradient::TwoColors(Color::white(), Color::white().WithAlpha(0));
    ps->Play();

    // Screen UI: a header bar, a ring filled to 70 % and a label with the star from the fallback.
    auto ringTex = std::make_shared<Texture2D>(64, 64, "Ring");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The centre 31.5 falls between the two middle texels of 0 to 63, which makes the ring
            // symmetric.
            float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
            float r = std::sqrt(dx * dx + dy * dy);
            ringTex->SetPixel(x, y, Color(1, 1, 1, r > 22.0f && r < 31.0f ? 1.0f : 0.0f));
        }
    ringTex->MarkChanged();
    ui.ring = Sprite::Create(ringTex);
}

// Rebuilds both lists on each call. The screen list is laid out in fractions of the size passed
// in, so it follows a resize. Corners go bottom-left, top-left, top-right, bottom-right, with y
// pointing up.
void FillUI(DemoUI& ui, int w, int h) {
    ui.screen.Clear();
    ui.screen.targetWidth = w;
    ui.screen.targetHeight = h;
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    UIQuad bar;
    bar.corners[0] = {0, fh - fh * 0.08f};
    bar.corners[1] = {0, fh};
    bar.corners[2] = {fw, fh};
    bar.corners[3] = {fw, fh - fh * 0.08f};
    bar.color = Color(0.05f, 0.1f, 0.2f, 0.75f);
    ui.screen.Add(bar);
    UIQuad ring;
    // Half the ring's side comes from the width alone and serves both axes, so it stays round at
    // any aspect ratio: 1000 pixels wide gives 440 by 440, centred at x 500.
    float s = fw * 0.22f, cx = fw * 0.5f, cy = fh * 0.3f;
    ring.corners[0] = {cx - s, cy - s};
    ring.corners[1] = {cx - s, cy + s};
    ring.corners[2] = {cx + s, cy + s};
    ring.corners[3] = {cx + s, cy - s};
    ring.sprite = ui.ring.get();
    ring.color = Color(1, 0.85f, 0.1f, 0.9f);
    ring.type = UIImageType::Filled;
    ring.fillMethod = UIFillMethod::Radial360;
    ring.fillAmount = 0.7f;
    ui.screen.Add(ring);
    UITextRun t;
    t.corners[0] = {fw * 0.04f, fh - fh * 0.08f};
    t.corners[1] = {fw * 0.04f, fh};
    t.corners[2] = {fw * 0.96f, fh};
    t.corners[3] = {fw * 0.96f, fh - fh * 0.08f};
    t.text = std::string("Level 12  ") + Icons::TextStar + " 3   " + Icons::Trophy + " 1250";
    t.fontSize = fh * 0.035f;
    t.bold = true;
    t.alignment = TextAnchor::MiddleLeft;
    t.color = Color::FromBytes(255, 220, 60);
    t.outlineColor = Color(0, 0, 0, 0.6f);
    t.outlineWidth = 2.0f;
    ui.screen.Add(t);

    ui.label.Clear();
    UITextRun l;
    // 300 by 80 canvas units around the origin, which the 0.01 scale in labelWorld turns into 3 by
    // 0.8 world units.
    l.corners[0] = {-150, -40};
    l.corners[1] = {-150, 40};
    l.corners[2] = {150, 40};
    l.corners[3] = {150, -40};
    l.text = "+10";
    l.fontSize = 64;
    l.bold = true;
    l.color = Color::white();
    ui.label.Add(l);
    // A world-space canvas: 100 canvas units per world unit, above the box, facing the camera.
    ui.labelWorld = Matrix4x4::TRS({0, 3.3f, 2}, Quaternion::Euler(40, 0, 0), {0.01f, 0.01f, 0.01f});
}
}  // namespace

int main(int argc, char** argv) {
    GameLoopOptions o;
    o.window.title = "Engine render demo";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves `i` past the value so that the loop does not read it as an option, and checks
        // against argc before doing so.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--offscreen") {
            o.window.offscreen = true;
        } else if (a == "--gles") {
            o.window.gles = true;
        } else if (a == "--out") {
            o.screenshotPath = next();
            // Frame 30 at a fixed 1/60 s step shows the scene half a second in, whatever the
            // machine's speed, with the trail and fountain already under way.
            o.screenshotFrame = 30;
            o.fixedDeltaTime = 1.0f / 60.0f;
        } else if (a == "--frames") {
            o.maxFrames = std::atoi(next().c_str());
        } else if (a == "--size") {
            std::string s = next();
            // Both numbers must convert: "640x" yields one and is turned down.
            if (std::sscanf(s.c_str(), "%dx%d", &o.window.width, &o.window.height) != 2) {
                std::fprintf(stderr, "--size wants WxH\n");
                return 2;
            }
        } else {
            std::fprintf(
                stderr,
                "usage: pd_render_demo [--offscreen] [--gles] [--out file.png] [--frames N] [--size WxH]\n");
            return 2;
        }
    }
    // RunGameLoop and BuildScene work on the current runtime, so it is made before either runs.
    Runtime rt(42);
    DemoUI ui;
    o.onStart = [&](Window&, GLRenderer&) {
        BuildScene(ui);
        // The UI submits before the renderer's hook.
        Runtime::Current().AddHook(FramePhase::Render, RenderQueue::kRenderHookOrder - 10, [&] {
            FillUI(ui, Application::screenWidth(), Application::screenHeight());
            // The label's corners are in canvas units and need its world matrix; the screen list
            // is already in pixels and passes null.
            RenderQueue::Get().SubmitUI(ui.label, &ui.labelWorld);
            RenderQueue::Get().SubmitUI(ui.screen, nullptr);
        });
    };
    std::string error;
    int rc = RunGameLoop(o, &error);
    if (rc != 0) std::fprintf(stderr, "pd_render_demo: %s\n", error.c_str());
    return rc;
}
