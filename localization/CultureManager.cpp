#include "localization/CultureManager.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "localization/LocalizationLoader.h"
#include "services/Prefs.h"

namespace Localization {

namespace {

struct CultureState {
    engine::Event<const std::string&> cultureChanged;
    std::string systemCulture;
    std::string currentCulture;
    bool settingFirst = false;
};

CultureState& S() {
    return engine::Runtime::Current().State<CultureState>();
}

struct OwnName {
    std::string_view culture;
    std::string_view name;
};
// Each language in its own words, for the language choice.
constexpr OwnName kOwnNames[] = {
    {"Afrikaans", "Afrikaans"},
    {"Arabic", "العربية"},
    {"Basque", "Euskara"},
    {"Belarusian", "Беларуская"},
    {"Bulgarian", "Български"},
    {"Catalan", "Català"},
    {"Chinese", "中文"},
    {"Czech", "Čeština"},
    {"Danish", "Dansk"},
    {"Dutch", "Nederlands"},
    {"English", "English"},
    {"Estonian", "Eesti"},
    {"Faroese", "Føroyskt"},
    {"Finnish", "Suomi"},
    {"French", "Français"},
    {"German", "Deutsch"},
    {"Greek", "Ελληνικά"},
    {"Hebrew", "עברית"},
    {"Hungarian", "Magyar"},
    {"Icelandic", "Íslenska"},
    {"Indonesian", "Bahasa Indonesia"},
    {"Italian", "Italiano"},
    {"Japanese", "日本語"},
    {"Korean", "한국어"},
    {"Latvian", "Latviešu"},
    {"Lithuanian", "Lietuvių"},
    {"Norwegian", "Norsk"},
    {"Polish", "Polski"},
    {"Portuguese", "Português"},
    {"Romanian", "Română"},
    {"Russian", "Русский"},
    {"SerboCroatian", "Srpskohrvatski"},
    {"Slovak", "Slovenčina"},
    {"Slovenian", "Slovenščina"},
    {"Spanish", "Español"},
    {"Swedish", "Svenska"},
    {"Thai", "ไทย"},
    {"Turkish", "Türkçe"},
    {"Ukrainian", "Українська"},
    {"Vietnamese", "Tiếng Việt"},
    {"ChineseSimplified", "简体中文"},
    {"ChineseTraditional", "繁體中文"},
};

}  // namespace

engine::Event<const std::string&>& CultureManager::CultureChanged() {
    return S().cultureChanged;
}

const std::string& CultureManager::CurrentCulture() {
    CultureState& s = S();
    if (s.currentCulture.empty() && !s.settingFirst) {
        s.settingFirst = true;
        std::string chosen = Integration::Prefs::Store().GetString(PlayerLanguageKey);
        SetLanguage(!chosen.empty() && LocalizationLoader::LoadCheckCulture(chosen) ? chosen
                                                                                    : SystemCulture());
        s.settingFirst = false;
    }
    if (s.currentCulture.empty()) s.currentCulture = std::string(DefaultCulture);
    return s.currentCulture;
}

void CultureManager::SetLanguage(std::string_view language) {
    CultureState& s = S();
    std::string culture =
        LocalizationLoader::LoadCheckCulture(language) ? std::string(language) : std::string(DefaultCulture);
    const bool changed = culture != s.currentCulture;
    const bool wasSet = !s.currentCulture.empty();
    s.currentCulture = std::move(culture);
    // A table loaded for the old culture would keep showing it; the first choice leaves the
    // loading to the first lookup.
    if (changed && wasSet && LocalizationLoader::IsLoaded()) LocalizationLoader::ReloadResources();
    std::string fired = s.currentCulture;
    s.cultureChanged.Invoke(fired);
}

void CultureManager::ChooseLanguage(std::string_view language) {
    engine::IPreferencesStore& prefs = Integration::Prefs::Store();
    if (language.empty()) {
        prefs.DeleteKey(PlayerLanguageKey);
        SetLanguage(AutomaticCulture());
    } else {
        SetLanguage(language);
        prefs.SetString(PlayerLanguageKey, CurrentCulture());
    }
    prefs.Save();
}

std::string CultureManager::AutomaticCulture() {
    const std::string& system = SystemCulture();
    return LocalizationLoader::LoadCheckCulture(system) ? system : std::string(DefaultCulture);
}

const std::string& CultureManager::SystemCulture() {
    CultureState& s = S();
    if (s.systemCulture.empty()) s.systemCulture = Known(engine::Application::systemLanguage());
    return s.systemCulture;
}

std::string CultureManager::CultureFromLocaleName(std::string_view posixLocale) {
    return Known(engine::Application::LanguageFromLocaleName(posixLocale));
}

std::string CultureManager::Known(std::string_view language) {
    for (std::string_view name : KnownCultures())
        if (name == language) return std::string(name);
    return std::string(DefaultCulture);
}

std::string CultureManager::OwnName(std::string_view culture) {
    for (const auto& entry : kOwnNames)
        if (entry.culture == culture) return std::string(entry.name);
    return std::string(culture);
}

std::vector<CultureManager::CultureOption> CultureManager::ShippedCultures() {
    std::vector<CultureOption> out;
    for (std::string& culture : LocalizationLoader::ShippedCultures()) {
        std::string own = OwnName(culture);
        out.push_back({std::move(culture), std::move(own)});
    }
    return out;
}

const std::vector<std::string_view>& CultureManager::KnownCultures() {
    static const std::vector<std::string_view> names = {"Afrikaans",
                                                        "Arabic",
                                                        "Basque",
                                                        "Belarusian",
                                                        "Bulgarian",
                                                        "Catalan",
                                                        "Chinese",
                                                        "Czech",
                                                        "Danish",
                                                        "Dutch",
                                                        "English",
                                                        "Estonian",
                                                        "Faroese",
                                                        "Finnish",
                                                        "French",
                                                        "German",
                                                        "Greek",
                                                        "Hebrew",
                                                        "Hungarian",
                                                        "Icelandic",
                                                        "Indonesian",
                                                        "Italian",
                                                        "Japanese",
                                                        "Korean",
                                                        "Latvian",
                                                        "Lithuanian",
                                                        "Norwegian",
                                                        "Polish",
                                                        "Portuguese",
                                                        "Romanian",
                                                        "Russian",
                                                        "SerboCroatian",
                                                        "Slovak",
                                                        "Slovenian",
                                                        "Spanish",
                                                        "Swedish",
                                                        "Thai",
                                                        "Turkish",
                                                        "Ukrainian",
                                                        "Vietnamese",
                                                        "ChineseSimplified",
                                                        "ChineseTraditional"};
    return names;
}

}  // namespace Localization
