#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backends/GameLoop.h"
#include "engine/backends/gl/GLRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {
GameLoopOptions Small() {
    GameLoopOptions o;
    o.window.width = 90;
    o.window.height = 160;
    o.window.offscreen = true;
    o.window.vsync = false;
    o.fixedDeltaTime = 0.02f;
    return o;
}
}  // namespace

TEST(GameLoopTest, RunsFramesFeedsPointersAndWritesTheScreenshot) {
    auto path = std::filesystem::temp_directory_path() / "pd_loop_shot.png";
    std::filesystem::remove(path);
    GameLoopOptions o = Small();
    o.screenshotPath = path.string();
    o.screenshotFrame = 3;
    int frames = 0, pointers = 0;
    bool started = false;
    o.onStart = [&](Window& w, GLRenderer&) {
        started = true;
        EXPECT_EQ(Application::screenWidth(), w.drawableWidth());
        GameObject::Create("cam")->AddComponent<Camera>()->SetTaggedMain(true);
    };
    o.onFrame = [&](int frame) {
        frames = frame;
        if (frame == 1) InputQueue::Get().PushPointer({PointerEvent::Type::Down, 0, {5, 5}, true});
    };
    o.onPointer = [&](const PointerEvent& e) { pointers += e.type == PointerEvent::Type::Down; };
    std::string error;
    int rc = RunGameLoop(o, &error);
    if (rc != 0 && error.find("GL context") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_EQ(rc, 0) << error;
    EXPECT_TRUE(started);
    EXPECT_EQ(frames, 3) << "stops after the screenshot";
    EXPECT_EQ(pointers, 1) << "the next frame's Events phase hands the pointer over";
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
}

TEST(GameLoopTest, EndsWhenTheApplicationQuits) {
    GameLoopOptions o = Small();
    int frames = 0;
    o.onFrame = [&](int frame) {
        frames = frame;
        if (frame == 2) Application::Quit();
    };
    std::string error;
    int rc = RunGameLoop(o, &error);
    if (rc != 0 && error.find("GL context") != std::string::npos) GTEST_SKIP() << error;
    EXPECT_EQ(rc, 0) << error;
    EXPECT_EQ(frames, 2);
}
