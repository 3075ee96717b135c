#pragma once
// The windowed (or offscreen) main loop the game executable calls: a window and GL renderer are
// made and plugged into the current runtime, then each frame polls platform events, ticks the
// runtime (which renders) and presents. Quits when Application::Quit is called (window close),
// after maxFrames, or after the screenshot if asked to.
#include <functional>
#include <string>

#include "engine/backends/InputQueue.h"
#include "engine/backends/sdl/Window.h"

namespace engine {

class Window;
class GLRenderer;

struct GameLoopOptions {
    WindowOptions window;
    int maxFrames = 0;            // 0: until quit
    float fixedDeltaTime = 0.0f;  // 0: measured real time
    // Written after frame `screenshotFrame` (1 = the first frame) when set.
    std::string screenshotPath;
    int screenshotFrame = 1;
    bool quitAfterScreenshot = true;
    // Sleeps to Application::targetFrameRate when vsync does not pace the loop.
    bool limitFrameRate = true;
    // After the window and renderer exist, before the first frame: build or load scenes here.
    std::function<void(Window&, GLRenderer&)> onStart;
    // After every frame is rendered, before it is presented.
    std::function<void(int frame)> onFrame;
    // When set, the queued pointer events are taken from the InputQueue each frame in the Events
    // phase (order kInputHookOrder) and handed here, e.g. to the UI event system.
    std::function<void(const PointerEvent&)> onPointer;
    static constexpr int kInputHookOrder = 50;
};

// 0 when the loop ran and ended normally; 1 (with a reason) when the window, the renderer or the
// screenshot failed.
int RunGameLoop(const GameLoopOptions& options, std::string* error = nullptr);

}  // namespace engine
