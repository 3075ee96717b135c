/*
 * Runs a game's frames from window creation to teardown. RunGameLoop makes the window and then the
 * renderer, plugs an input hook and the render backend into the engine, and loops until something
 * ends it. Within a frame the window gathers events, Runtime::Tick runs the hook that hands them
 * to the callbacks, onFrame and the optional capture follow, and the swap comes last. FramePause
 * keeps no state of its own: the deadline it advances lives in the loop.
 */
#include "engine/backends/GameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/gl/Screenshot.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderQueue.h"

namespace engine {

double FramePause(double now, double rate, double* deadline) {
    if (rate <= 0.0) return 0.0;
    const double interval = 1.0 / rate;
    *deadline += interval;
    if (*deadline < now - interval) *deadline = now;
    return *deadline > now ? *deadline - now : 0.0;
}

int RunGameLoop(const GameLoopOptions& o, std::string* error) {
    std::string why;
    auto window = Window::Create(o.window, &why);
    if (!window) {
        if (error) *error = why;
        return 1;
    }
    auto renderer = GLRenderer::Create(&why);
    if (!renderer) {
        if (error) *error = why;
        return 1;
    }
    const int refresh = window->refreshRate();
    Log::Info("Video: " + window->videoDriver() + ", " + renderer->versionString() + ", " +
              renderer->rendererString() + ", display " +
              (refresh > 0 ? std::to_string(refresh) + " Hz" : "rate unknown"));
    Runtime& rt = Runtime::Current();
    RenderQueue::Get().SetBackend(renderer.get());
    // Every kind of input is taken once a frame, so nothing queued is seen twice.
    const int inputHook = rt.AddHook(FramePhase::Events, GameLoopOptions::kInputHookOrder, [&o] {
        InputQueue& input = InputQueue::Get();
        input.BeginFrame();
        for (const KeyEvent& k : input.frameKeys())
            if (k.down && !k.repeat && (k.key == KeyEvent::Key::Escape || k.key == KeyEvent::Key::Back))
                Application::PressBackKey();
        if (o.onKey)
            for (const KeyEvent& k : input.frameKeys())
                o.onKey(k);
        if (o.onPointer)
            for (const PointerEvent& e : input.framePointers())
                o.onPointer(e);
    });
    if (o.onStart) o.onStart(*window, *renderer);

    int status = 0;
    int frame = 0;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto seconds = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
    double last = seconds();
    double deadline = last;
    while (window->PollEvents()) {
        const double now = seconds();
        const auto measured = static_cast<float>(now - last);
        last = now;
        rt.Tick(o.fixedDeltaTime > 0.0f ? o.fixedDeltaTime : measured);
        ++frame;
        if (o.onFrame) o.onFrame(frame);
        bool done = false;
        if (!o.screenshotPath.empty() && frame == o.screenshotFrame) {
            if (!Screenshot::CaptureToPng(*renderer, o.screenshotPath, &why)) {
                if (error) *error = why;
                status = 1;
                done = true;
            } else {
                Log::Info("Screenshot written to " + o.screenshotPath);
                done = o.quitAfterScreenshot;
            }
        }
        window->SwapBuffers();
        if (done || (o.maxFrames > 0 && frame >= o.maxFrames) || Application::isQuitting()) break;
        if (!o.limitFrameRate || o.fixedDeltaTime > 0.0f || (o.unpaced && o.unpaced())) {
            // An unpaced frame restarts the deadline, so the first paced frame after it is not
            // measured against an old one.
            deadline = seconds();
            continue;
        }
        // A 144 Hz display with a target of 30 gives 30; with a target of 200 it stays at 144.
        double rate = refresh > 0 ? refresh : 60;
        if (Application::targetFrameRate() > 0)
            rate = std::min(rate, static_cast<double>(Application::targetFrameRate()));
        if (window->isHidden() || Application::isPaused()) rate = GameLoopOptions::kHiddenFrameRate;
        const double pause = FramePause(seconds(), rate, &deadline);
        if (pause > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(pause));
    }
    // The hook holds a reference to the options and the queue a raw renderer pointer, so both are
    // detached before the renderer and window go.
    rt.RemoveHook(inputHook);
    RenderQueue::Get().SetBackend(nullptr);
    renderer.reset();
    window.reset();
    return status;
}

}  // namespace engine
