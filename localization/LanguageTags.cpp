/*
 * Maps a culture name to its language tag by a linear search through a constant table, with "en"
 * when nothing matches. The match is exact and case-sensitive, and the returned view points at a
 * literal, so it never dangles.
 */
#include "localization/LanguageTags.h"

#include <array>
#include <utility>

namespace Localization {

namespace {
// The size must equal the number of entries. More entries do not compile; fewer leave empty pairs
// at the end, and an empty culture would match one and get an empty tag instead of "en".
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
}  // namespace

std::string_view LanguageTagOf(std::string_view culture) {
    for (const auto& [name, tag] : kTags)
        if (name == culture) return tag;
    return "en";
}

}  // namespace Localization
