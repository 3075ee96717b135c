/*
 * Opens an SDL window with an OpenGL context and feeds its platform events to the engine. Create
 * picks a video driver from the options and the environment, starts SDL, tries the wanted kind of
 * context and then the other, and reports size and DPI to Application. From then on PollEvents
 * drains SDL's queue through HandleEvent, which puts input into InputQueue and turns window
 * changes into Application calls. UpdateSize stores the window and drawable sizes that HandleEvent
 * scales pointer positions with, so it has to run after a resize.
 */
#include "engine/backends/sdl/Window.h"

#include <SDL.h>

#ifdef __linux__
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/backends/InputQueue.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Callers may pass null when they do not want the reason.
void SetError(std::string* error, std::string msg) {
    if (error) *error = std::move(msg);
}

// SDL unloads EGL and the GL driver with the last GL window. Reloading them for every window is slow
// (tests make many), and what the driver leaves behind then reads as leaked memory. Once a context
// exists, every library loaded so far stays loaded for the life of the process.
void PinLoadedLibraries() {
#ifdef __linux__
    // One pass per process: libraries loaded after the first context are not pinned by later
    // windows.
    static bool pinned = false;
    if (pinned) return;
    pinned = true;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name and is skipped. RTLD_NOLOAD loads
            // nothing new, it finds the library already in memory; RTLD_NODELETE then marks it to
            // stay, so the returned handle need not be kept.
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero lets the iteration go on; any other value would end it at this library.
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

bool Window::LocalDisplayExists() {
    const char* display = std::getenv("DISPLAY");
    // A host before the colon, as in "box:0", means the display is not looked up in /tmp, so it
    // counts as present.
    if (!display || display[0] != ':') return true;
    std::string number;
    // Reads the display number and stops at the screen part: ":1.0" gives "1", hence the socket
    // X1.
    for (const char* p = display + 1; *p >= '0' && *p <= '9'; ++p)
        number += *p;
    if (number.empty()) return true;
    std::error_code ec;
    // With an error code passed, a failed lookup gives false instead of throwing.
    return std::filesystem::exists("/tmp/.X11-unix/X" + number, ec);
}

namespace {

// Maps the keys the engine handles by name. The rest become Unknown, which HandleEvent drops;
// printable characters come in through SDL_TEXTINPUT instead.
KeyEvent::Key KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
            return KeyEvent::Key::Escape;
        case SDLK_AC_BACK:
            return KeyEvent::Key::Back;
        case SDLK_BACKSPACE:
            return KeyEvent::Key::Backspace;
        case SDLK_DELETE:
            return KeyEvent::Key::Delete;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyEvent::Key::Return;
        case SDLK_TAB:
            return KeyEvent::Key::Tab;
        case SDLK_LEFT:
            return KeyEvent::Key::Left;
        case SDLK_RIGHT:
            return KeyEvent::Key::Right;
        case SDLK_HOME:
            return KeyEvent::Key::Home;
        case SDLK_END:
            return KeyEvent::Key::End;
        case SDLK_PASTE:
            return KeyEvent::Key::Paste;
        case SDLK_F1:
            return KeyEvent::Key::F1;
        default:
            return KeyEvent::Key::Unknown;
    }
}
}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& o, std::string* error) {
    // Without a display SDL would try Wayland first and print noise; the offscreen driver needs none.
    const char* env = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty still counts as a display here, as just its presence is
    // tested.
    bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    const bool askedOffscreen = o.offscreen || (env && std::string_view(env) == "offscreen");
    // Refuses before SDL is started. A non-empty SDL_VIDEODRIVER skips this check and leaves the
    // outcome to SDL.
    if (!askedOffscreen && !o.offscreenFallback && (!env || !*env) && noDisplay) {
        SetError(error, std::string(kNoDisplay) + " (DISPLAY is not set)");
        return nullptr;
    }
    // With only DISPLAY set, X11 it is: SDL would otherwise go on to Wayland and offscreen when the
    // X server cannot be reached.
    const char* hint = nullptr;
    // With SDL_VIDEODRIVER unset: no display at all gives offscreen, DISPLAY alone gives x11, and
    // WAYLAND_DISPLAY present gives no hint, so SDL chooses.
    if (o.offscreen || ((!env || !*env) && noDisplay))
        hint = "offscreen";
    else if ((!env || !*env) && !std::getenv("WAYLAND_DISPLAY"))
        hint = "x11";
    if (hint) SDL_SetHint(SDL_HINT_VIDEODRIVER, hint);
    // The socket test comes first, so SDL is not initialised at all for a local X display that is
    // missing.
    if ((hint && std::string_view(hint) == "x11" && !LocalDisplayExists()) ||
        SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // Taken before the offscreen retry below, which may replace SDL's error; the message then
        // tells why the first attempt failed. The fixed text serves when SDL was not called and
        // has no error to give.
        const std::string why = *SDL_GetError() ? SDL_GetError() : "the X display cannot be reached";
        const bool x11 = hint && std::string_view(hint) == "x11";
        if (x11 && !o.offscreenFallback) {
            SetError(error,
                     std::string(kNoDisplay) + " (DISPLAY=" + std::getenv("DISPLAY") + " cannot be reached)");
            return nullptr;
        }
        // The retry on the offscreen driver is for a failed x11 hint with fallback allowed. With
        // another hint or none, the first failure is final. The comma expression sets the hint
        // before SDL is initialised again, and the comparison tests the result of that second
        // start.
        if (!x11 || (SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen"),
                     SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) != 0) {
            SetError(error, "SDL video: " + why);
            return nullptr;
        }
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Window> w(new Window());
    const char* driver = SDL_GetCurrentVideoDriver();
    w->_driver = driver ? driver : "";
    w->_offscreen = w->_driver == "offscreen";
    // Without a hint SDL may settle on offscreen by itself, for instance when WAYLAND_DISPLAY is
    // set but does not answer. A caller who neither asked for that nor allowed it gets an error
    // instead.
    if (w->_offscreen && !askedOffscreen && !o.offscreenFallback) {
        const char* display = std::getenv("DISPLAY");
        SetError(error,
                 std::string(kNoDisplay) + " (DISPLAY=" + (display ? display : "") + " cannot be reached)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }

    // Makes a window and a context of one kind, and writes to w when both succeed, so a failed
    // attempt leaves w unchanged for the next one.
    auto tryContext = [&](bool gles) -> bool {
        // SDL reads these attributes when it creates the window and the context, so they are set
        // first. The reset clears what an earlier attempt asked for.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        Uint32 flags = SDL_WINDOW_OPENGL;
        if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
        // A width or height of zero or less is raised to 1.
        SDL_Window* win = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           std::max(1, o.width), std::max(1, o.height), flags);
        if (!win) return false;
        SDL_GLContext ctx = SDL_GL_CreateContext(win);
        // The window was made for this profile, so it goes too; the other attempt creates its own.
        if (!ctx) {
            SDL_DestroyWindow(win);
            return false;
        }
        w->_window = win;
        w->_context = ctx;
        w->_gles = gles;
        return true;
    };
    // The second attempt runs if the first fails: with gles off, 3.3 core and then ES 3.0. The
    // caller learns from isGles which one it got, and shaders must match that, not the option.
    if (!tryContext(o.gles) && !tryContext(!o.gles)) {
        SetError(error, std::string("GL context: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The swap interval set below belongs to the current context, so this comes first.
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(w->_window), w->_context);
    // Placed after the context is made, because the GL driver is in memory by then.
    PinLoadedLibraries();
    if (o.vsync) {
        // -1 asks for adaptive vsync, where a late frame is shown at once instead of waiting for
        // the next refresh. Drivers without it report an error, and plain vsync is used.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // Fills in the sizes before the first event, and gives Application the real screen size.
    w->UpdateSize();
    float ddpi = 0.0f;
    int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(w->_window));
    // When the DPI is not known, Application keeps the value it has.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f)
        Application::SetDpi(ddpi);
    // Headless is the state's default, and reaching this line means there is a window and a
    // context; a failed Create leaves the flag as it was.
    Application::SetHeadless(false);
    return w;
}

// The context is deleted before the window it was made for. Either may be null when Create gives
// up early.
Window::~Window() {
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

uint32_t Window::windowId() const {
    return SDL_GetWindowID(static_cast<SDL_Window*>(_window));
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(static_cast<SDL_Window*>(_window), title.c_str());
}

// Reads both sizes again: the window's in screen points and the drawable's in pixels. On a display
// with scale 2, a 720x1280 window has a 1440x2560 drawable.
void Window::UpdateSize() {
    auto* win = static_cast<SDL_Window*>(_window);
    SDL_GetWindowSize(win, &_windowW, &_windowH);
    SDL_GL_GetDrawableSize(win, &_drawableW, &_drawableH);
    // Without a usable drawable size, points are taken as pixels, which makes the pointer scale 1.
    if (_drawableW <= 0 || _drawableH <= 0) {
        _drawableW = _windowW;
        _drawableH = _windowH;
    }
    Application::SetScreenSize(_drawableW, _drawableH);
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(_window));
    // Some drivers report a rate of 0 for unknown, which ends in the same result as a failed
    // query.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 0;
}

bool Window::isHidden() const {
    Uint32 flags = SDL_GetWindowFlags(static_cast<SDL_Window*>(_window));
    return (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

// Turns SDL's arbitrary finger ids into small stable slots from 0 to 9. If finger 7001 goes down
// and then 7002, they get 0 and 1; when 7001 lifts, 0 is returned once more and freed, and the
// next new finger takes it.
int Window::FingerSlot(int64_t fingerId, bool release) {
    for (int i = 0; i < 10; ++i) {
        if (_fingers[i] == fingerId) {
            if (release) _fingers[i] = -1;
            return i;
        }
    }
    // A lifted finger that holds no slot must not claim one.
    if (release) return -1;
    for (int i = 0; i < 10; ++i) {
        if (_fingers[i] == -1) {
            _fingers[i] = fingerId;
            return i;
        }
    }
    // All ten slots are taken; HandleEvent ignores the event.
    return -1;
}

bool Window::PollEvents() {
    SDL_Event e;
    // The queue is emptied even if one of the events quits the application; the answer is given
    // afterwards.
    while (SDL_PollEvent(&e))
        HandleEvent(&e);
    return !Application::isQuitting();
}

void Window::HandleEvent(const void* ev) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
    auto& input = InputQueue::Get();
    // Window points to drawable pixels, y flipped to a bottom-left origin.
    auto toPixels = [&](int x, int y) {
        // The scale falls back to 1 while the window size is zero, which avoids a division by
        // zero.
        float sx = _windowW > 0 ? static_cast<float>(_drawableW) / static_cast<float>(_windowW) : 1.0f;
        float sy = _windowH > 0 ? static_cast<float>(_drawableH) / static_cast<float>(_windowH) : 1.0f;
        // With a 720x1280 window and a 1440x2560 drawable, the point (100, 200) becomes (200,
        // 2160): both are doubled, and 400 is taken from 2560.
        return Vector2{static_cast<float>(x) * sx,
                       static_cast<float>(_drawableH) - static_cast<float>(y) * sy};
    };
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // SDL can send both a close and a quit for the same click; Application::Quit
                // returns at once when it has already finished quitting.
                case SDL_WINDOWEVENT_CLOSE:
                    Application::Quit();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Application::SetFocused(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Application::SetFocused(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    Application::SetPaused(true);
                    break;
                // Several of these can follow one another for a single change; SetPaused ignores a
                // value that is already set, so listeners hear it once.
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    Application::SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateSize();
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Application::SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::SetPaused(false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The back key too is only queued: the loop raises it when it takes the frame's input,
            // so it arrives once, on the same path as every other key.
            KeyEvent k{KeyOf(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0};
            // Ctrl+V (Cmd+V on a Mac keyboard) is the paste shortcut; V alone is typed text.
            if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0)
                k.key = KeyEvent::Key::Paste;
            if (k.key != KeyEvent::Key::Unknown) input.PushKey(k);
            break;
        }
        case SDL_TEXTINPUT:
            input.PushText(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as fingers; their synthesised mouse copies are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // Remembered so that motion counts as a drag while the button is held; plain hovering
            // is not queued.
            _mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            // The mouse uses pointer id -1, which cannot clash with finger slots 0 to 9. The last
            // field is false for the mouse and true for touches.
            input.PushPointer({_mouseDown ? PointerEvent::Type::Down : PointerEvent::Type::Up, -1,
                               toPixels(e.button.x, e.button.y), false});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
            input.PushPointer({PointerEvent::Type::Move, -1, toPixels(e.motion.x, e.motion.y), false});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // The slot is freed on the way up but still returned, so the Up event carries the same
            // id as its Down.
            int slot = FingerSlot(static_cast<int64_t>(e.tfinger.fingerId), e.type == SDL_FINGERUP);
            if (slot < 0) break;
            // Finger positions are fractions of the window from 0 to 1, so they are scaled by the
            // drawable size directly and not through toPixels. On a 1440x2560 drawable, (0.5,
            // 0.25) becomes (720, 1920).
            Vector2 p{e.tfinger.x * static_cast<float>(_drawableW),
                      (1.0f - e.tfinger.y) * static_cast<float>(_drawableH)};
            PointerEvent::Type t = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                                   : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                            : PointerEvent::Type::Move;
            input.PushPointer({t, slot, p, true});
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
