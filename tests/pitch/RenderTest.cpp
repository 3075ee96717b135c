// The authored look through the real renderer, offscreen: sky at the top, the stand, green grass
// with white lines, kit colours on the players. Regions and colours, not a pixel-exact picture.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backends/GameLoop.h"
#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/gl/Screenshot.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "framework/Hub.h"
#include "tests/pitch/StadiumScene.h"

namespace {

struct Shot {
    bool ran = false;
    std::string error;
    engine::Texture2D image{1, 1};
    int drawCalls = 0;
};

Shot Render(float cameraZ, int pattern, int width, int height, int frames) {
    // A runtime of its own, so pictures made one after another do not share a scene.
    engine::Runtime runtime;
    Shot shot;
    engine::GameLoopOptions o;
    o.window.offscreen = true;
    o.window.hidden = true;
    o.window.vsync = false;
    o.window.width = width;
    o.window.height = height;
    o.maxFrames = frames;
    o.fixedDeltaTime = 1.0f / 60.0f;
    o.limitFrameRate = false;
    engine::GLRenderer* renderer = nullptr;
    std::unique_ptr<pitchtest::StadiumScene> scene;
    o.onStart = [&](engine::Window&, engine::GLRenderer& r) {
        renderer = &r;
        scene = std::make_unique<pitchtest::StadiumScene>(cameraZ, pattern);
        if (const char* cam = getenv("PD_PREVIEW_CAM")) {
            float v[6] = {};
            if (sscanf(cam, "%f,%f,%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == 6) {
                scene->camera->transform()->SetPosition({v[0], v[1], v[2]});
                scene->camera->transform()->LookAt({v[3], v[4], v[5]});
            }
        }
        if (const char* set = getenv("PD_PREVIEW_WIN")) {
            for (int i = 0; i < 50 && scene->finish.generator->ItemNumber() != atoi(set); ++i)
                Data::Hub::SetModelsPosition().Fire();
            Data::Hub::Win().Fire();
        }
        if (getenv("PD_PREVIEW_FINISH")) {
            scene->camera->transform()->SetPosition({6, 8, 58});
            scene->camera->transform()->LookAt({0, 2, 72});
            for (auto* set : scene->finish.sets)
                fprintf(stderr, "%s %d\n", set->gameObject()->name().c_str(),
                        set->gameObject()->activeInHierarchy());
        }
    };
    o.onFrame = [&](int frame) {
        if (frame != frames || !renderer) return;
        engine::Screenshot::Capture(*renderer, shot.image);
        shot.drawCalls = renderer->lastStats().drawCalls;
        if (getenv("PD_PREVIEW_DIR"))
            fprintf(stderr, "draw calls %d, triangles %d\n", shot.drawCalls, renderer->lastStats().triangles);
    };
    shot.ran = engine::RunGameLoop(o, &shot.error) == 0 && renderer;
    if (const char* dir = getenv("PD_PREVIEW_DIR"); dir && shot.ran) {
        const std::string name = "stadium_" + std::to_string(static_cast<int>(cameraZ)) + "_" +
                                 std::to_string(pattern) + "_" + std::to_string(width) + "x" +
                                 std::to_string(height) + ".png";
        engine::Screenshot::WritePng(shot.image, (std::filesystem::path(dir) / name).string());
    }
    return shot;
}

// Spread of brightness in a box: a crowd is busy, sky and grass are calm.
float Spread(const engine::Texture2D& t, float x0, float y0, float x1, float y1) {
    double sum = 0, sq = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * t.height()); y < static_cast<int>(y1 * t.height()); ++y)
        for (int x = static_cast<int>(x0 * t.width()); x < static_cast<int>(x1 * t.width()); ++x) {
            const engine::Color c = t.GetPixel(x, y);
            const double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
            sum += l, sq += l * l;
            ++n;
        }
    n = std::max(n, 1);
    const double mean = sum / n;
    return static_cast<float>(std::sqrt(std::max(0.0, sq / n - mean * mean)));
}

// Average colour of a box given in fractions of the picture (0, 0 the top left).
engine::Color Average(const engine::Texture2D& t, float x0, float y0, float x1, float y1) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * t.height()); y < static_cast<int>(y1 * t.height()); ++y)
        for (int x = static_cast<int>(x0 * t.width()); x < static_cast<int>(x1 * t.width()); ++x) {
            const engine::Color c = t.GetPixel(x, y);
            r += c.r, g += c.g, b += c.b;
            ++n;
        }
    n = std::max(n, 1);
    return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1};
}

TEST(StadiumRender, ThePitchTheStandAndTheSkyAreWhereTheCameraExpectsThem) {
    const char* size = getenv("PD_PREVIEW_SIZE");
    int w = 360, h = 640;
    if (size) sscanf(size, "%dx%d", &w, &h);
    const char* frames = getenv("PD_PREVIEW_FRAMES");
    Shot shot = Render(0.0f, 0, w, h, frames ? atoi(frames) : 20);
    if (!shot.ran) GTEST_SKIP() << "no offscreen GL here: " << shot.error;
    ASSERT_EQ(shot.image.width(), w);
    const engine::Color sky = Average(shot.image, 0.0f, 0.0f, 1.0f, 0.04f);
    const engine::Color grass = Average(shot.image, 0.0f, 0.86f, 0.25f, 0.98f);
    EXPECT_GT(sky.b, sky.r) << "blue sky at the top";
    EXPECT_GT(sky.b, 0.5f);
    EXPECT_GT(grass.g, grass.r * 1.5f) << "green grass at the bottom";
    EXPECT_GT(grass.g, grass.b * 1.2f);
    EXPECT_GT(Spread(shot.image, 0.1f, 0.33f, 0.9f, 0.4f), 0.08f) << "a crowd in the stand";
    EXPECT_LT(Spread(shot.image, 0.0f, 0.0f, 1.0f, 0.04f), 0.05f);
    EXPECT_LE(shot.drawCalls, 100);
}

// Pictures for looking at the models by eye: PD_PREVIEW_DIR=/some/dir runs them.
TEST(StadiumRender, PreviewPictures) {
    if (!getenv("PD_PREVIEW_DIR")) GTEST_SKIP() << "set PD_PREVIEW_DIR to write the preview pictures";
    for (float z : {0.0f, 30.0f, 45.0f})
        Render(z, static_cast<int>(z / 15.0f) % 4, 720, 1280, 30);
    Render(10.0f, 2, 1280, 720, 30);
}

}  // namespace
