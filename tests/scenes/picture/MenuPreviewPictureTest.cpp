// The menu's player picture through the real renderer, offscreen: the face of the player in front is
// lit evenly enough that its lower half never reads as a beard, for either gender, and the picture
// is drawn at the size it covers on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/gl/Screenshot.h"
#include "engine/backends/sdl/Window.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "meta/hairstyle/HairstyleChooser.h"
#include "meta/previews/CircleRotator.h"
#include "meta/previews/GenderSwitchUI.h"
#include "meta/previews/PreviewItem.h"
#include "profile/PlayerProfile.h"
#include "scenes/harness/GameHarness.h"

namespace {

// An offscreen window and the GL renderer the render queue draws through while it lives.
struct OffscreenRenderer {
    OffscreenRenderer(int width, int height) {
        engine::WindowOptions o;
        o.width = width;
        o.height = height;
        o.offscreen = true;
        o.vsync = false;
        o.highDpi = false;
        window = engine::Window::Create(o, &why);
        if (window) renderer = engine::GLRenderer::Create(&why);
        if (renderer) engine::RenderQueue::Get().SetBackend(renderer.get());
    }
    ~OffscreenRenderer() {
        if (renderer) engine::RenderQueue::Get().SetBackend(nullptr);
    }
    std::string why;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GLRenderer> renderer;
};

float Luminance(engine::Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

struct FaceLight {
    float front = 0.0f;  // the face's front below the eyes
    float lower = 0.0f;  // the jaw and chin, where a beard would be
};

// Median brightness in the picture of the face's triangles facing the camera straight on, and of
// those facing down and forward (the median: a few of them lie under the eyes or the mouth, which
// ones depending on the picture's size).
FaceLight Measure(const engine::Camera& cam, const engine::Texture2D& shot,
                  const engine::MeshRenderer& face) {
    const engine::Mesh& mesh = *face.mesh();
    const engine::Matrix4x4& toWorld = face.transform()->localToWorldMatrix();
    std::vector<float> samples[2];
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        engine::Vector3 p = engine::Vector3::zero(), n = engine::Vector3::zero();
        for (size_t k = 0; k < 3; ++k) {
            p = p + mesh.vertices[mesh.indices[t + k]];
            n = n + mesh.normals[mesh.indices[t + k]];
        }
        p = p * (1.0f / 3.0f);
        n = n.normalized();
        int kind = -1;
        if (n.z > 0.85f && n.y < 0.0f && n.y > -0.3f) kind = 0;
        if (n.z > 0.3f && n.y < -0.45f) kind = 1;
        if (kind < 0) continue;
        const engine::Vector3 vp = cam.WorldToViewportPoint(toWorld.MultiplyPoint3x4(p));
        const int x = static_cast<int>(vp.x * static_cast<float>(shot.width()));
        const int y = static_cast<int>((1.0f - vp.y) * static_cast<float>(shot.height()));
        if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height()) continue;
        samples[kind].push_back(Luminance(shot.GetPixel(x, y)));
    }
    auto median = [](std::vector<float>& v) {
        if (v.empty()) return 0.0f;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return {median(samples[0]), median(samples[1])};
}

TEST(MenuPreviewPicture, TheFaceInFrontIsLitEvenlyForBothGenders) {
    OffscreenRenderer gl(360, 640);
    if (!gl.window) GTEST_SKIP() << "no GL context: " << gl.why;
    ASSERT_NE(gl.renderer, nullptr) << gl.why;
    engine::GLRenderer* renderer = gl.renderer.get();
    {
        Scenes::GameHarness h;
        ASSERT_TRUE(h.Boot());
        h.StepSeconds(1.0f);
        auto* rotator = engine::Runtime::Current().FindObjectOfType<Previews::CircleRotator>();
        ASSERT_NE(rotator, nullptr);
        const engine::Camera* cam = nullptr;
        std::vector<engine::Camera*> cameras;
        engine::Camera::GetAllCameras(cameras);
        for (const engine::Camera* c : cameras)
            if (c->targetTexture() && c->targetTexture()->name() == "MenuPreview") cam = c;
        ASSERT_NE(cam, nullptr);
        for (int turn = 0; turn < 2; ++turn) {
            auto* front = dynamic_cast<Previews::PreviewItem*>(
                rotator->_items[static_cast<size_t>(rotator->Idx)].get());
            ASSERT_NE(front, nullptr);
            std::vector<engine::MeshRenderer*> parts;
            front->gameObject()->GetComponentsInChildren(parts);
            engine::MeshRenderer* face = nullptr;
            for (auto* r : parts)
                if (r->gameObject()->name() == "Face") face = r;
            ASSERT_NE(face, nullptr);
            // The skin is measured: a man's beard, when he has one, is taken off for the picture.
            if (engine::Renderer* beard = front->_hairstyleChooser->CurrentBeardStyle()) {
                EXPECT_TRUE(front->_male) << "only men have beards";
                beard->SetEnabled(false);
                h.Step(2);
            }
            engine::Texture2D shot(1, 1);
            ASSERT_TRUE(engine::Screenshot::Capture(*renderer, *cam->targetTexture(), shot));
            const FaceLight light = Measure(*cam, shot, *face);
            const char* who = front->_male ? "man" : "woman";
            ASSERT_GT(light.front, 0.3f) << who << ": the face is in the picture";
            EXPECT_GT(light.lower, 0.7f * light.front)
                << who << ": jaw " << light.lower << ", front " << light.front;
            // A tap on the picture turns the other player to the front.
            UI::Gender::GenderSwitchUI::Click().Fire(nullptr);
            h.StepSeconds(2.0f);
        }
    }
}

}  // namespace

// The preview is drawn at the size its picture covers on the screen, in portrait and in landscape:
// no pixels drawn that the screen does not show, and none stretched.
TEST(MenuPreviewPicture, TheTextureMatchesThePixelsItCovers) {
    for (const auto& [w, h] : {std::pair{360, 640}, std::pair{640, 360}}) {
        OffscreenRenderer gl(w, h);
        if (!gl.window) GTEST_SKIP() << "no GL context: " << gl.why;
        ASSERT_NE(gl.renderer, nullptr) << gl.why;
        engine::GLRenderer* renderer = gl.renderer.get();
        {
            Scenes::GameHarness harness;
            ASSERT_TRUE(harness.Boot());
            harness.StepSeconds(0.5f);
            engine::RawImage* picture = nullptr;
            std::vector<engine::RawImage*> images;
            engine::Runtime::Current().FindObjectsOfType<engine::RawImage>(images);
            for (engine::RawImage* i : images)
                if (i->gameObject()->name() == "PreviewImage") picture = i;
            ASSERT_NE(picture, nullptr);
            ASSERT_NE(picture->renderTexture(), nullptr);
            engine::Vector3 c[4];
            picture->rectTransform()->GetWorldCorners(c);
            const engine::RenderTexture& rt = *picture->renderTexture();
            EXPECT_NEAR(rt.width(), c[2].x - c[0].x, 1.0f) << w << "x" << h;
            EXPECT_NEAR(rt.height(), c[2].y - c[0].y, 1.0f) << w << "x" << h;
            EXPECT_LE(rt.width(), w);
            // What the menu shows is what the preview camera draws into.
            engine::Texture2D shot(1, 1);
            ASSERT_TRUE(engine::Screenshot::Capture(*renderer, rt, shot));
            EXPECT_EQ(shot.width(), rt.width());
        }
    }
}
