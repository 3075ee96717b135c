#pragma once
// Text lookup by key in the table of the current culture (see LocalizationLoader for the files and
// CultureManager for the choice of culture).
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Localization {

class Locale {
public:
    using Table = std::unordered_map<std::string, std::string>;

    // `GetValue` of the one Locale.
    static std::string GetLocal(std::string_view key, bool checkIfEmpty = false);

    // The text for `key`, control characters removed; empty for an empty or missing key (never the
    // key itself). `checkIfEmpty` is kept for callers of the old form and changes nothing.
    static std::string GetValue(std::string_view key, bool checkIfEmpty = false);
    static bool ContainsKey(std::string_view key);
    // A text made of several keys cut at `keySeparator`: a piece containing "*" is skipped, one
    // containing "$" is literal text (the "$" removed), any other is looked up.
    static std::string ParsedValue(std::string_view key, char keySeparator, bool checkIfEmpty = false);
    // Reloads the table for the current culture.
    static void ReloadResources();

    // Replaces the texts of the current table (tests, tools).
    static void UseTable(Table table);

    // "{0}", "{1}", ... replaced by the arguments; a placeholder without an argument, or a stray
    // brace, is kept as it stands (texts may come from outside and must never break a label).
    static std::string Format(std::string_view format, std::initializer_list<std::string_view> args);
};

}  // namespace Localization
