// The game shows something from its very first frame: the preloader's own picture, drawn through
// the real loop offscreen.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <filesystem>

#include "boot/PreloaderScene.h"
#include "engine/backends/GameLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderQueue.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"

// Runs the real loop with a one-scene build list, saves a screenshot, then samples pixels at
// relative positions instead of comparing whole images.
TEST(PreloaderPicture, TheFirstFrameShowsTheNameOnThePitch) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's picture.
    const fs::path png = fs::temp_directory_path() / ("pd-preloader-" + std::to_string(::getpid()) + ".png");
    engine::GameLoopOptions o;
    o.window.width = 270;
    o.window.height = 480;
    o.window.offscreen = true;
    o.window.vsync = false;
    o.fixedDeltaTime = 1.0f / 60.0f;
    o.screenshotPath = png.string();
    o.screenshotFrame = 1;
    o.onStart = [](engine::Window&, engine::GLRenderer&) {
        // Both functions are installed before the scene loads, so its text can be measured and its
        // interface submitted from the first frame.
        engine::UIRenderer::SetSubmitFunction(
            [](const engine::UIDrawList& list, const engine::Matrix4x4* world) {
                engine::RenderQueue::Get().SubmitUI(list, world);
            });
        engine::Text::SetMeasureFunction([](const engine::TextMeasureRequest& r) {
            return engine::MeasureText(r.text, r.font, r.fontSize, r.bold, r.lineSpacing, r.maxWidth);
        });
        engine::SceneManager::SetBuildList({{"Preloader", Preloading::BuildPreloaderScene}});
        engine::SceneManager::LoadScene(0);
    };
    std::string error;
    int rc = engine::RunGameLoop(o, &error);
    // A machine that can't create a GL context skips the test; any other failure of the loop still
    // fails it.
    if (rc != 0 && error.find("GL context") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_EQ(rc, 0) << error;
    int w = 0, h = 0, n = 0;
    // The final 3 forces three channels whatever the file holds, which the pixel arithmetic below
    // relies on.
    unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    // Positions are fractions of the picture, with 1.0 landing on the last pixel. At 270 x 480,
    // (0.5, 0.03) becomes column 134 of row 14, which is byte offset 11742.
    auto at = [&](float fx, float fy) {
        const unsigned char* p =
            data + (static_cast<size_t>(fy * static_cast<float>(h - 1)) * static_cast<size_t>(w) +
                    static_cast<size_t>(fx * static_cast<float>(w - 1))) *
                       3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Grass at the top and bottom, the scoreboard's navy behind the name, white letters on it.
    for (float fy : {0.03f, 0.97f}) {
        auto g = at(0.5f, fy);
        // Comparing channels instead of exact colours leaves room for changes of shade.
        EXPECT_GT(g[1], g[0] + 60) << "grass at y " << fy;
    }
    // Left of where the letter scan starts, at 0.2, but on the same row.
    auto board = at(0.12f, 0.385f);
    EXPECT_GT(board[2], board[1] + 20) << "the board is navy";
    int white = 0;
    for (int i = 0; i < 100; ++i) {
        // The 100 samples run from 0.2 to 0.794 of the width, along one row through the name.
        auto p = at(0.2f + 0.006f * static_cast<float>(i), 0.385f);
        white += p[0] > 200 && p[1] > 200 && p[2] > 200;
    }
    EXPECT_GT(white, 5) << "the name is written on the board";
    stbi_image_free(data);
    fs::remove(png);
}
