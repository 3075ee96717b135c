#pragma once
// The SDL2 window and its GL context, and the translation of platform events into the engine:
// pointers, keys (Escape and the Android back key among them) and text into the InputQueue, focus
// changes into SetFocused, minimising into SetPaused, closing into Application::Quit, size changes
// into Application::SetScreenSize (drawable pixels).
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
    std::string title = "Pitch Dash";
    int width = 720;  // window size in screen points
    int height = 1280;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    bool hidden = false;
    // SDL's offscreen video driver (EGL, no display needed); also chosen when there is no display.
    bool offscreen = false;
    // False: a window nobody can see is refused rather than made on the offscreen driver (when the
    // display named in DISPLAY cannot be reached, say); Create fails with kNoDisplay.
    bool offscreenFallback = true;
    // An OpenGL ES 3.0 context instead of desktop GL 3.3 core.
    bool gles = false;
};

class Window {
public:
    // The start of Create's error when there is no display and offscreenFallback is off.
    static constexpr const char* kNoDisplay = "no display to open a window on";
    // False when DISPLAY names a local X display (":N") whose socket in /tmp/.X11-unix is missing:
    // there is nothing to reach, and asking Xlib anyway only costs time (and what it leaves behind).
    // Other displays are taken on trust.
    static bool LocalDisplayExists();
    // Null with a reason when SDL video or a GL context cannot be had.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending platform event; false once the application is quitting.
    bool PollEvents();
    void SwapBuffers();
    void SetTitle(const std::string& title);

    int drawableWidth() const { return _drawableW; }
    int drawableHeight() const { return _drawableH; }
    int windowWidth() const { return _windowW; }
    int windowHeight() const { return _windowH; }
    bool isGles() const { return _gles; }
    bool isOffscreen() const { return _offscreen; }
    // The display's refresh rate in Hz; 0 when it is not known.
    int refreshRate() const;
    // Minimised or hidden: nobody sees the frames.
    bool isHidden() const;
    const std::string& videoDriver() const { return _driver; }
    // For libraries that need them (ImGui's SDL backend): SDL_Window* and SDL_GLContext.
    void* nativeWindow() const { return _window; }
    void* glContext() const { return _context; }
    uint32_t windowId() const;

private:
    Window() = default;
    void UpdateSize();
    void HandleEvent(const void* sdlEvent);
    int FingerSlot(int64_t fingerId, bool release);

    void* _window = nullptr;
    void* _context = nullptr;
    int _drawableW = 0, _drawableH = 0, _windowW = 0, _windowH = 0;
    bool _gles = false, _offscreen = false;
    bool _mouseDown = false;
    std::string _driver;
    int64_t _fingers[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

}  // namespace engine
