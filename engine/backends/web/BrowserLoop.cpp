/*
 * Runs the engine's frames from the browser's main loop callback. StartBrowserLoop builds the
 * window, then the renderer, hooks input into the runtime's event phase and hands Frame to
 * Emscripten. Each Frame polls events, ticks the runtime, records timings and swaps, until a quit
 * or the frame limit makes it call Stop. The Loop object outlives Stop, so the statistics can
 * still be read through g_loop.
 */
#include "engine/backends/web/BrowserLoop.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>

#include "engine/backends/gl/GLRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderQueue.h"

namespace engine {
namespace {

// The longest step a frame may take: a tab brought back after minutes resumes, it does not race.
constexpr double kMaxStepSeconds = 0.25;

struct Loop {
    GameLoopOptions options;
    std::unique_ptr<Window> window;
    std::unique_ptr<GLRenderer> renderer;
    int inputHook = 0;
    int frame = 0;
    double last = 0.0;
    BrowserFrameStats stats;
    double sumMs = 0.0;
};

// Null until a start succeeds; the statistics functions check for that.
Loop* g_loop = nullptr;

// The order matters: the render queue lets go of the renderer before it is freed, and the renderer
// goes before the window, whose destructor deletes the GL context.
void Stop(Loop& l) {
    emscripten_cancel_main_loop();
    Runtime::Current().RemoveHook(l.inputHook);
    RenderQueue::Get().SetBackend(nullptr);
    l.renderer.reset();
    l.window.reset();
}

void Frame(void* arg) {
    Loop& l = *static_cast<Loop*>(arg);
    // The window is gone once Stop has run, so a further call does nothing.
    if (!l.window) return;
    if (!l.window->PollEvents()) {
        Stop(l);
        return;
    }
    const double start = emscripten_get_now() / 1000.0;
    // A fixed step, when given, replaces the clock. Otherwise a 16 ms gap is passed on as 0.016,
    // and a 60 second gap becomes 0.25.
    const double step = l.options.fixedDeltaTime > 0.0f ? l.options.fixedDeltaTime
                                                        : std::min(kMaxStepSeconds, start - l.last);
    // Holds the real time, not the capped one, so time cut from a long gap is not made up in later
    // frames.
    l.last = start;
    Runtime::Current().Tick(static_cast<float>(step));
    ++l.frame;
    if (l.options.onFrame) l.options.onFrame(l.frame);
    // Measured before SwapBuffers, so the swap is not counted.
    const double ms = emscripten_get_now() - start * 1000.0;
    l.stats.frames = l.frame;
    l.stats.lastMs = ms;
    l.stats.maxMs = std::max(l.stats.maxMs, ms);
    l.sumMs += ms;
    // Raised before the division below, which therefore divides by at least 1, even just after a
    // reset.
    ++l.stats.counted;
    l.stats.meanMs = l.sumMs / l.stats.counted;
    l.window->SwapBuffers();
    // A maxFrames of 0 means no limit. Quitting is tested again because the tick or onFrame may
    // have asked for it since PollEvents.
    if ((l.options.maxFrames > 0 && l.frame >= l.options.maxFrames) || Application::isQuitting()) Stop(l);
}

}  // namespace

bool StartBrowserLoop(const GameLoopOptions& options, std::string* error) {
    auto* l = new Loop();  // lives as long as the page
    l->options = options;
    // WebGL 2 is based on OpenGL ES 3.0, so the caller's choice is overridden.
    l->options.window.gles = true;
    std::string why;
    l->window = Window::Create(l->options.window, &why);
    // The renderer needs the window's context to be current, so it is not tried without a window.
    if (l->window) l->renderer = GLRenderer::Create(&why);
    if (!l->window || !l->renderer) {
        if (error) *error = why;
        delete l;
        return false;
    }
    Log::Info("Video: " + l->window->videoDriver() + ", " + l->renderer->versionString() + ", " +
              l->renderer->rendererString());
    Runtime& rt = Runtime::Current();
    RenderQueue::Get().SetBackend(l->renderer.get());
    // As the desktop loop: every kind of input is taken once a frame.
    l->inputHook = rt.AddHook(FramePhase::Events, GameLoopOptions::kInputHookOrder, [l] {
        InputQueue& input = InputQueue::Get();
        // Starts the frame's input before frameKeys and framePointers are read below.
        input.BeginFrame();
        for (const KeyEvent& k : input.frameKeys())
            if (k.down && !k.repeat && (k.key == KeyEvent::Key::Escape || k.key == KeyEvent::Key::Back))
                Application::PressBackKey();
        if (l->options.onKey)
            for (const KeyEvent& k : input.frameKeys())
                l->options.onKey(k);
        if (l->options.onPointer)
            for (const PointerEvent& e : input.framePointers())
                l->options.onPointer(e);
    });
    // Runs with the backend and input hook in place, but before any frame.
    if (l->options.onStart) l->options.onStart(*l->window, *l->renderer);
    g_loop = l;
    // Read after onStart, so that slow loading there does not lengthen the first step.
    l->last = emscripten_get_now() / 1000.0;
    // 0: at the display's rate; false: return to the caller rather than unwinding its stack.
    emscripten_set_main_loop_arg(Frame, l, 0, false);
    return true;
}

const BrowserFrameStats& GetBrowserFrameStats() {
    static const BrowserFrameStats none;
    return g_loop ? g_loop->stats : none;
}

// Starts a new period for the mean and maximum; the total frame count goes on, and meanMs keeps
// its old value until the next frame.
void ResetBrowserFrameStats() {
    if (!g_loop) return;
    g_loop->stats.maxMs = 0.0;
    g_loop->stats.counted = 0;
    g_loop->sumMs = 0.0;
}

}  // namespace engine
