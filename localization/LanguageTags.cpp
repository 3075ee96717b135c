#include "localization/LanguageTags.h"

#include <array>
#include <utility>

namespace Localization {

namespace {
constexpr std::array<std::pair<std::string_view, std::string_view>, 42> kTags{{
    {"Afrikaans", "af"},
    {"Arabic", "ar"},
    {"Basque", "eu"},
    {"Belarusian", "be"},
    {"Bulgarian", "bg"},
    {"Catalan", "ca"},
    {"Chinese", "zh-Hans"},
    {"Czech", "cs"},
    {"Danish", "da"},
    {"Dutch", "nl"},
    {"English", "en"},
    {"Estonian", "et"},
    {"Faroese", "fo"},
    {"Finnish", "fi"},
    {"French", "fr"},
    {"German", "de"},
    {"Greek", "el"},
    {"Hebrew", "he"},
    {"Hungarian", "hu"},
    {"Icelandic", "is"},
    {"Indonesian", "id"},
    {"Italian", "it"},
    {"Japanese", "ja"},
    {"Korean", "ko"},
    {"Latvian", "lv"},
    {"Lithuanian", "lt"},
    {"Norwegian", "nb"},
    {"Polish", "pl"},
    {"Portuguese", "pt"},
    {"Romanian", "ro"},
    {"Russian", "ru"},
    {"SerboCroatian", "sh"},
    {"Slovak", "sk"},
    {"Slovenian", "sl"},
    {"Spanish", "es"},
    {"Swedish", "sv"},
    {"Thai", "th"},
    {"Turkish", "tr"},
    {"Ukrainian", "uk"},
    {"Vietnamese", "vi"},
    {"ChineseSimplified", "zh-Hans"},
    {"ChineseTraditional", "zh-Hant"},
}};
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kNativeNames{{
    {"Arabic", "\u0627\u0644\u0639\u0631\u0628\u064a\u0629"},
    {"ChineseSimplified", "\u7b80\u4f53\u4e2d\u6587"},
    {"ChineseTraditional", "\u7e41\u9ad4\u4e2d\u6587"},
    {"Dutch", "Nederlands"},
    {"English", "English"},
    {"French", "Fran\u00e7ais"},
    {"German", "Deutsch"},
    {"Hebrew", "\u05e2\u05d1\u05e8\u05d9\u05ea"},
    {"Italian", "Italiano"},
    {"Japanese", "\u65e5\u672c\u8a9e"},
    {"Korean", "\ud55c\uad6d\uc5b4"},
    {"Polish", "Polski"},
    {"Portuguese", "Portugu\u00eas"},
    {"Russian", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439"},
    {"Spanish", "Espa\u00f1ol"},
    {"Turkish", "T\u00fcrk\u00e7e"},
    {"Ukrainian", "\u0423\u043a\u0440\u0430\u0457\u043d\u0441\u044c\u043a\u0430"},
}};
}  // namespace

std::string_view NativeNameOf(std::string_view culture) {
    for (const auto& [name, native] : kNativeNames)
        if (name == culture) return native;
    return culture;
}

std::string_view LanguageTagOf(std::string_view culture) {
    for (const auto& [name, tag] : kTags)
        if (name == culture) return tag;
    return "en";
}

}  // namespace Localization
