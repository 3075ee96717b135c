/*
 * Keeps the application's state in the current runtime and announces its changes. Setters for
 * pause and focus store the new value, tell the active components and then raise the matching
 * event; Quit goes through both before its own notice. Screen size, DPI, frame rate and headless
 * are plain stored values. The system language is worked out from the environment when first asked
 * for.
 */
#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
// Looked up on each call, so switching the current runtime switches the whole state with it.
ApplicationState& A() {
    return Runtime::Current().app;
}

template <class F>
void Broadcast(F&& f) {
    // The list is gathered before the first callback. Each component is checked again just before
    // its turn, so one that an earlier callback destroyed or disabled is skipped.
    std::vector<Component*> all;
    Runtime::Current().FindObjectsOfType<Component>(all);
    for (Component* c : all)
        if (!c->IsDestroyed() && c->isActiveAndEnabled()) f(c);
}

std::string LanguageFromEnvironment() {
    // The order the C library reads them in for messages.
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* val = std::getenv(v);
        // An empty variable counts as unset and the next one is tried.
        if (val && *val) return Application::LanguageFromLocaleName(val);
    }
    return "English";
}
}  // namespace

void Application::SetPaused(bool paused) {
    auto& a = A();
    // A repeated value is dropped, so listeners hear changes and not every platform event.
    if (a.paused == paused) return;
    // Stored before the callbacks, so isPaused already gives the new value inside them. Components
    // hear of it before the event's subscribers.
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
    // If the application is already paused or unfocused, these do nothing, and components hear
    // just the quit.
    SetPaused(true);
    SetFocused(false);
    Broadcast([](Component* c) { c->OnApplicationQuit(); });
    a.quitting_.Invoke();
    // Set last, so isQuitting turns true after the components and subscribers have been told.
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
    // Kept at 1 or more, so an aspect ratio worked out from the size does not divide by zero.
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
std::string Application::LanguageFromLocaleName(std::string_view posixLocale) {
    // language[_territory][.codeset][@modifier], language as ISO 639.
    std::string lower(posixLocale);
    // Lowers ASCII letters by hand, so the result does not depend on the C locale.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // "pt_BR.UTF-8" gives the language "pt" and, below, the territory "br". With no separator the
    // whole name is the language.
    const std::string language = lower.substr(0, lower.find_first_of("_-.@"));
    std::string territory;
    if (language.size() < lower.size() && (lower[language.size()] == '_' || lower[language.size()] == '-')) {
        const size_t from = language.size() + 1;
        // Without a codeset or modifier the search gives npos; the count is then huge and substr
        // stops at the end of the string.
        territory = lower.substr(from, lower.find_first_of(".@", from) - from);
    }
    if (language == "c" || language == "posix" || language.empty()) return "English";
    if (language == "zh") {
        // "zh_TW" is traditional by territory and "zh-Hant" by script; "zh" alone and "zh_CN" are
        // simplified.
        const bool traditional = territory == "tw" || territory == "hk" || territory == "mo" ||
                                 lower.find("hant") != std::string::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    // Several codes may share a name, such as "he" and the older "iw" for Hebrew.
    static const std::pair<std::string_view, std::string_view> names[] = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
        {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
        {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
        {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
        {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
        {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
        {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"},
        {"nn", "Norwegian"},     {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
        {"ro", "Romanian"},      {"ru", "Russian"},       {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
        {"bs", "SerboCroatian"}, {"sh", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
        {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
        {"uk", "Ukrainian"},     {"vi", "Vietnamese"}};
    for (const auto& [code, name] : names)
        if (language == code) return std::string(name);
    return "Unknown";
}

std::string Application::systemLanguage() {
    auto& a = A();
    // The result is kept, so later changes to the environment are not seen. Setting an empty
    // language makes the next call read the environment again.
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
