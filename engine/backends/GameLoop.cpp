#include "engine/backends/GameLoop.h"

#include <SDL.h>

#include <vector>

#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/gl/Screenshot.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderQueue.h"

namespace engine {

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
    Log::Info("Video: " + window->videoDriver() + ", " + renderer->versionString() + ", " +
              renderer->rendererString());
    Runtime& rt = Runtime::Current();
    RenderQueue::Get().SetBackend(renderer.get());
    int inputHook = 0;
    std::vector<PointerEvent> pointers;
    if (o.onPointer) {
        inputHook = rt.AddHook(FramePhase::Events, GameLoopOptions::kInputHookOrder, [&] {
            InputQueue::Get().TakePointers(pointers);
            for (const PointerEvent& e : pointers)
                o.onPointer(e);
        });
    }
    if (o.onStart) o.onStart(*window, *renderer);

    int status = 0;
    int frame = 0;
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    bool paced = o.window.vsync && !window->isOffscreen();
    while (window->PollEvents()) {
        Uint64 now = SDL_GetPerformanceCounter();
        float measured = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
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
        if (o.limitFrameRate && !paced && o.fixedDeltaTime <= 0.0f && Application::targetFrameRate() > 0) {
            double budget = 1.0 / Application::targetFrameRate();
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    if (inputHook) rt.RemoveHook(inputHook);
    RenderQueue::Get().SetBackend(nullptr);
    renderer.reset();
    window.reset();
    return status;
}

}  // namespace engine
