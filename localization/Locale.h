#pragma once
// Text lookup by key in the table of the current language. Until the locale files are read, the
// table is the built-in English one; a table can be put in its place (tests, other languages).
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Localization {

class Locale {
public:
    using Table = std::unordered_map<std::string, std::string>;

    // The text for `key`, control characters removed; empty when the table has no such key.
    // `checkIfEmpty` is kept for callers of the old form and changes nothing.
    static std::string GetLocal(std::string_view key, bool checkIfEmpty = false);
    static bool HasKey(std::string_view key);

    // Replaces the current table (for the current runtime).
    static void UseTable(Table table);
    // The built-in English texts.
    static const Table& EnglishTable();

    // "{0}", "{1}", ... replaced by the arguments; a placeholder without an argument, or a stray
    // brace, is kept as it stands (texts may come from outside and must never break a label).
    static std::string Format(std::string_view format, std::initializer_list<std::string_view> args);
};

}  // namespace Localization
