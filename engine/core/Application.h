#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Event.h"

namespace engine {

// Application state of the current runtime: pause, focus, quit, the back key, the screen.
class Application {
public:
    // Raised by the platform layer (or tests). Each notifies the components and the events below.
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);
    // A quit raises pause and focus loss first, so that progress is saved, then quits.
    static void Quit();
    static void PressBackKey();

    static bool isPaused();
    static bool isFocused();
    static bool isQuitting();

    static Event<bool>& PauseChanged();
    static Event<bool>& FocusChanged();
    static Event<>& Quitting();
    static Event<>& BackKeyPressed();

    static int screenWidth();
    static int screenHeight();
    static void SetScreenSize(int width, int height);
    static float dpi();
    static void SetDpi(float dpi);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // The desktop's language as an English name ("German", "ChineseSimplified"), from LC_ALL,
    // LC_MESSAGES or LANG unless set; "Unknown" for a language it cannot name.
    static std::string systemLanguage();
    // "de_DE.UTF-8" -> "German"; "C" and "POSIX" are English.
    static std::string LanguageFromLocaleName(std::string_view posixLocale);
    static void SetSystemLanguage(std::string language);
    static bool isHeadless();
    static void SetHeadless(bool headless);
};

struct ApplicationState {
    bool paused = false;
    bool focused = true;
    bool quitting = false;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dpi = 96.0f;
    int targetFrameRate = 60;
    bool headless = true;
    std::string systemLanguage;
    Event<bool> pauseChanged;
    Event<bool> focusChanged;
    Event<> quitting_;
    Event<> backKey;
};

}  // namespace engine
