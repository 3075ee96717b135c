/*
 * Chooses the culture whose texts are shown and announces each choice. The locale name from the
 * environment is turned into a culture name, and SetLanguage accepts a name only if
 * LocalizationLoader can read a table for it, else it takes DefaultCulture. The choice is made
 * lazily, by the first read of CurrentCulture. When the culture changes while a table is loaded,
 * the loader refills that table before CultureChanged fires, so receivers already read the new
 * texts. The state belongs to the current engine Runtime, not to the class.
 */
#include "localization/CultureManager.h"

#include <cstdlib>
#include <utility>

#include "engine/core/Runtime.h"
#include "localization/LocalizationLoader.h"

namespace Localization {

namespace {

// An empty string in systemCulture or currentCulture means "not determined yet", so neither may be
// set to empty as a real value. settingFirst is true while the first choice is being made and
// stops a nested read from starting it again.
struct CultureState {
    engine::Event<const std::string&> cultureChanged;
    std::string systemCulture;
    std::string currentCulture;
    bool settingFirst = false;
};

CultureState& S() {
    return engine::Runtime::Current().State<CultureState>();
}

// ISO 639 language codes as the desktop writes them, to the platform's culture names.
struct CodeName {
    std::string_view code;
    std::string_view culture;
};
// Several codes may lead to one culture: "he" and the older "iw" both give Hebrew, and "nb", "nn"
// and "no" give Norwegian. Codes must be lower case, since they are compared with a lowered name.
// "zh" is not here because CultureFromLocaleName decides it by territory or script.
constexpr CodeName kLanguages[] = {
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
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

// The result is a view into `buffer`, so the buffer must outlive it and stay unchanged. Only ASCII
// letters are changed, whatever the C locale is.
std::string_view Lower(std::string_view s, std::string& buffer) {
    buffer.assign(s);
    for (char& c : buffer)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return buffer;
}

}  // namespace

engine::Event<const std::string&>& CultureManager::CultureChanged() {
    return S().cultureChanged;
}

// Returns a reference to the live string, which the next SetLanguage overwrites; a caller that
// needs the old name must copy it.
const std::string& CultureManager::CurrentCulture() {
    CultureState& s = S();
    if (s.currentCulture.empty() && !s.settingFirst) {
        s.settingFirst = true;
        // The system culture may have no table here; SetLanguage then settles on DefaultCulture.
        SetLanguage(SystemCulture());
        s.settingFirst = false;
    }
    // Reached with an empty name only by a read nested in the first choice, before SetLanguage has
    // stored its result. It gets the default rather than an empty name.
    if (s.currentCulture.empty()) s.currentCulture = std::string(DefaultCulture);
    return s.currentCulture;
}

// The signal fires even when the culture stays the same; only the reload depends on a change. The
// fallback is not checked itself: if the English table is missing too, the culture is still
// English and its table stays empty.
void CultureManager::SetLanguage(std::string_view language) {
    CultureState& s = S();
    // `language` is copied before currentCulture is overwritten, so passing a view of the current
    // culture works.
    std::string culture =
        LocalizationLoader::LoadCheckCulture(language) ? std::string(language) : std::string(DefaultCulture);
    // Both flags must be taken before the move below: after it the names would always be equal and
    // the old one would be gone.
    const bool changed = culture != s.currentCulture;
    const bool wasSet = !s.currentCulture.empty();
    s.currentCulture = std::move(culture);
    // A table loaded for the old culture would keep showing it; the first choice leaves the
    // loading to the first lookup.
    if (changed && wasSet && LocalizationLoader::IsLoaded()) LocalizationLoader::ReloadResources();
    // Receivers get a copy, because one of them may call SetLanguage and replace currentCulture
    // while the others are still being told.
    std::string fired = s.currentCulture;
    s.cultureChanged.Invoke(fired);
}

// CultureFromLocaleName does not return an empty name, so the test for empty runs the search once;
// later changes of the environment go unseen.
const std::string& CultureManager::SystemCulture() {
    CultureState& s = S();
    if (s.systemCulture.empty()) {
        std::string_view posix;
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = std::getenv(var);
            // A variable set to nothing counts as unset: with LC_ALL="" and LANG="de_DE.UTF-8" the
            // result is German. If none is set, the empty name ends as English.
            if (v && *v) {
                posix = v;
                break;
            }
        }
        s.systemCulture = CultureFromLocaleName(posix);
    }
    return s.systemCulture;
}

std::string CultureManager::CultureFromLocaleName(std::string_view posixLocale) {
    // language[_territory][.codeset][@modifier]
    std::string buffer;
    std::string_view lower = Lower(posixLocale, buffer);
    // Without a separator the search gives npos and substr takes the whole name, as for "de".
    std::string_view language = lower.substr(0, lower.find_first_of("_.@-"));
    std::string_view rest = lower.substr(language.size());
    std::string_view territory;
    if (!rest.empty() && (rest.front() == '_' || rest.front() == '-')) {
        // For "zh_TW.UTF-8" the rest is "_tw.utf-8": the "." is at 3, so two characters from 1
        // give "tw". Without "." or "@" the length is huge and substr cuts it at the end.
        territory = rest.substr(1, rest.find_first_of(".@", 1) - 1);
    }
    if (language == "zh") {
        // "zh-Hant-HK" gives the territory "hant-hk", which matches none of the three, so the
        // script is looked for in the whole name. A plain "zh" is Simplified.
        const bool traditional = territory == "tw" || territory == "hk" || territory == "mo" ||
                                 lower.find("hant") != std::string_view::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (const CodeName& entry : kLanguages)
        if (entry.code == language) return std::string(entry.culture);
    return std::string(DefaultCulture);
}

const std::vector<std::string_view>& CultureManager::KnownCultures() {
    // The views point at string literals, so they stay valid for the whole run. The two long
    // Chinese names come after "Vietnamese": the list is not sorted and can't be searched by
    // halving.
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
