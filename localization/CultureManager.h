#pragma once
// Which language the texts are shown in: the desktop's language (LC_ALL, LC_MESSAGES, LANG) when a
// table ships for it, English otherwise, or the language the player picked.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace Localization {

class CultureManager {
public:
    static constexpr std::string_view DefaultCulture = "English";

    // Fired with the culture name whenever the culture is set or the table is overlaid.
    static engine::Event<const std::string&>& CultureChanged();

    // The current culture; the first read sets it to the system culture.
    static const std::string& CurrentCulture();
    // Sets the culture: `language` if its table ships, English otherwise. A table already loaded
    // for another culture is reloaded first, so bound labels refresh in the new language.
    static void SetLanguage(std::string_view language);
    // The desktop's language as a culture name; computed once.
    static const std::string& SystemCulture();

    // "de_DE.UTF-8" -> "German", "pt_BR" -> "Portuguese", "zh_TW" -> "ChineseTraditional"; a
    // locale the list does not name ("C", "POSIX", "xx") gives "English".
    static std::string CultureFromLocaleName(std::string_view posixLocale);
    // Every culture name the platform knows.
    static const std::vector<std::string_view>& KnownCultures();
};

}  // namespace Localization
