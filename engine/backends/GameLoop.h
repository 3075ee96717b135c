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
    // Paces the frames to the display's refresh rate (60 when unknown, or the application's target
    // frame rate when lower), sleeping whenever the swap came back early, as it does when vsync does
    // not pace it; a hidden or minimised window drops to kHiddenFrameRate. A fixed time step (tests,
    // screenshots) is not paced.
    bool limitFrameRate = true;
    static constexpr int kHiddenFrameRate = 10;
    // While this returns true, frames are not paced (the boot's first frames, to be up sooner).
    std::function<bool()> unpaced;
    // After the window and renderer exist, before the first frame: build or load scenes here.
    std::function<void(Window&, GLRenderer&)> onStart;
    // After every frame is rendered, before it is presented.
    std::function<void(int frame)> onFrame;
    // Every frame's Events phase (order kInputHookOrder) takes all the queued input at once
    // (InputQueue::BeginFrame): the back key (Escape, Android back) raises Application::PressBackKey
    // there, each pointer event goes to onPointer (e.g. the UI event system) and each key to onKey.
    std::function<void(const PointerEvent&)> onPointer;
    std::function<void(const KeyEvent&)> onKey;
    static constexpr int kInputHookOrder = 50;
};

// The pause in seconds after a frame that ended at `now`, paced at `rate` frames a second: the time
// left to `*deadline`, which moves on by one frame each call (and restarts from `now` once the loop
// has fallen more than a frame behind, rather than racing to catch up).
double FramePause(double now, double rate, double* deadline);

// 0 when the loop ran and ended normally; 1 (with a reason) when the window, the renderer or the
// screenshot failed.
int RunGameLoop(const GameLoopOptions& options, std::string* error = nullptr);

}  // namespace engine
