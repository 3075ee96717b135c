#pragma once
// Text lookup by key in the table of the current culture (see LocalizationLoader for the files and
// CultureManager for the choice of culture).
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Text;
}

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

    // Binding a label fills it now and again on every CultureChanged. A label has one binding:
    // binding it again replaces the earlier one (even from inside a CultureChanged delivery).
    // Bindings of destroyed labels are dropped when the active scene changes, and as they pile up.
    static void Bind(engine::Text* text, std::string_view key);
    // The text of `key` with "{0}", "{1}", ... filled from `formatParams`; with `localizeParams`
    // each parameter is itself a key and its text is used.
    static void BindFormat(engine::Text* text, std::string_view key, bool localizeParams,
                           std::vector<std::string> formatParams);
    static void BindMultikey(engine::Text* text, std::string_view key, char keySeparator,
                             bool checkIfEmpty = false);
    static void Unbind(engine::Text* text);
    static bool IsBound(const engine::Text* text);
    static std::size_t BindingCount();
    static void RemoveDeadBindings();

    // Numbers as the current table writes them: digits grouped by thousands with the table's
    // "numberGroupSeparator" (none when the table has no such key).
    static std::string Number(long long value);

    // Replaces the texts of the current table (tests, tools).
    static void UseTable(Table table);

    // "{0}", "{1}", ... replaced by the arguments; a placeholder without an argument, or a stray
    // brace, is kept as it stands (texts may come from outside and must never break a label).
    static std::string Format(std::string_view format, std::initializer_list<std::string_view> args);
    static std::string Format(std::string_view format, const std::vector<std::string>& args);
};

// The same operations in the form labels call them.
namespace LocaleExt {
inline void Bind(engine::Text* text, std::string_view key) {
    Locale::Bind(text, key);
}
inline void BindFormat(engine::Text* text, std::string_view key, std::vector<std::string> formatParams) {
    Locale::BindFormat(text, key, false, std::move(formatParams));
}
inline void BindFormatLocalizeParams(engine::Text* text, std::string_view key,
                                     std::vector<std::string> formatParams) {
    Locale::BindFormat(text, key, true, std::move(formatParams));
}
inline void BindMultikey(engine::Text* text, std::string_view key, char keySeparator,
                         bool checkIfExists = false) {
    Locale::BindMultikey(text, key, keySeparator, checkIfExists);
}
inline void Unbind(engine::Text* text) {
    Locale::Unbind(text);
}
// True when `s` contains any of `ignore` (false for none).
bool HasIgnoreString(std::string_view s, const std::vector<std::string>& ignore);
// `s` with every occurrence of each of `symbols` removed.
std::string RemoveSymbols(std::string_view s, const std::vector<std::string>& symbols);
}  // namespace LocaleExt

}  // namespace Localization
