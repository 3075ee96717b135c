#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
ApplicationState& A() {
    return Runtime::Current().app;
}

template <class F>
void Broadcast(F&& f) {
    std::vector<Component*> all;
    Runtime::Current().FindObjectsOfType<Component>(all);
    for (Component* c : all)
        if (!c->IsDestroyed() && c->isActiveAndEnabled()) f(c);
}

std::string LanguageFromEnvironment() {
    const char* vars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* v : vars) {
        const char* val = std::getenv(v);
        if (!val || !*val) continue;
        std::string s(val);
        std::string code = s.substr(0, s.find_first_of("_.:@"));
        static const std::pair<const char*, const char*> names[] = {
            {"en", "English"}, {"de", "German"},     {"fr", "French"},   {"es", "Spanish"},
            {"it", "Italian"}, {"pt", "Portuguese"}, {"ru", "Russian"},  {"tr", "Turkish"},
            {"pl", "Polish"},  {"nl", "Dutch"},      {"ja", "Japanese"}, {"ko", "Korean"},
            {"zh", "Chinese"}, {"ar", "Arabic"},     {"uk", "Ukrainian"}};
        for (auto& [c, n] : names)
            if (code == c) return n;
        if (code == "C" || code == "POSIX") return "English";
        return "Unknown";
    }
    return "English";
}
}  // namespace

void Application::SetPaused(bool paused) {
    auto& a = A();
    if (a.paused == paused) return;
    a.paused = paused;
    Broadcast([&](Component* c) { c->OnApplicationPause(paused); });
    a.pauseChanged.Invoke(paused);
}

void Application::SetFocused(bool focused) {
    auto& a = A();
    if (a.focused == focused) return;
    a.focused = focused;
    Broadcast([&](Component* c) { c->OnApplicationFocus(focused); });
    a.focusChanged.Invoke(focused);
}

void Application::Quit() {
    auto& a = A();
    if (a.quitting) return;
    SetPaused(true);
    SetFocused(false);
    Broadcast([](Component* c) { c->OnApplicationQuit(); });
    a.quitting_.Invoke();
    a.quitting = true;
}

void Application::PressBackKey() {
    A().backKey.Invoke();
}
bool Application::isPaused() {
    return A().paused;
}
bool Application::isFocused() {
    return A().focused;
}
bool Application::isQuitting() {
    return A().quitting;
}
Event<bool>& Application::PauseChanged() {
    return A().pauseChanged;
}
Event<bool>& Application::FocusChanged() {
    return A().focusChanged;
}
Event<>& Application::Quitting() {
    return A().quitting_;
}
Event<>& Application::BackKeyPressed() {
    return A().backKey;
}
int Application::screenWidth() {
    return A().screenWidth;
}
int Application::screenHeight() {
    return A().screenHeight;
}
void Application::SetScreenSize(int width, int height) {
    A().screenWidth = width > 0 ? width : 1;
    A().screenHeight = height > 0 ? height : 1;
}
float Application::dpi() {
    return A().dpi;
}
void Application::SetDpi(float dpi) {
    A().dpi = dpi;
}
int Application::targetFrameRate() {
    return A().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    A().targetFrameRate = fps;
}
std::string Application::systemLanguage() {
    auto& a = A();
    if (a.systemLanguage.empty()) a.systemLanguage = LanguageFromEnvironment();
    return a.systemLanguage;
}
void Application::SetSystemLanguage(std::string language) {
    A().systemLanguage = std::move(language);
}
bool Application::isHeadless() {
    return A().headless;
}
void Application::SetHeadless(bool headless) {
    A().headless = headless;
}

}  // namespace engine
