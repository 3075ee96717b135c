/*
 * Answers text lookups from the one table that LocalizationLoader owns, which the first lookup
 * loads. Results are copies, so they survive a reload of the table. Format is separate from the
 * lookup and works on whatever text it is given.
 */
#include "localization/Locale.h"

#include <vector>

#include "localization/LocalizationLoader.h"

namespace Localization {

namespace {

// Bytes from 0x80 up are kept, so UTF-8 text survives; the cast is needed because a signed char
// would make them negative and drop them.
std::string WithoutControls(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out.push_back(c);
    return out;
}

}  // namespace

std::string Locale::GetLocal(std::string_view key, bool checkIfEmpty) {
    return GetValue(key, checkIfEmpty);
}

std::string Locale::GetValue(std::string_view key, bool) {
    if (key.empty()) return {};
    const Table& table = LocalizationLoader::Localization();
    auto it = table.find(std::string(key));
    if (it == table.end()) return {};
    return WithoutControls(it->second);
}

bool Locale::ContainsKey(std::string_view key) {
    return LocalizationLoader::Localization().count(std::string(key)) != 0;
}

// With ',' as separator, "play,$ - $,level" gives "Play - Level" from the English texts. A missing
// key adds nothing.
std::string Locale::ParsedValue(std::string_view key, char keySeparator, bool) {
    std::string out;
    size_t p = 0;
    while (p <= key.size()) {
        size_t q = key.find(keySeparator, p);
        if (q == std::string_view::npos) q = key.size();
        std::string_view piece = key.substr(p, q - p);
        p = q + 1;
        if (piece.empty() || piece.find('*') != std::string_view::npos) continue;
        if (piece.find('$') != std::string_view::npos) {
            for (char c : piece)
                if (c != '$') out.push_back(c);
            continue;
        }
        out += GetValue(piece);
    }
    return out;
}

void Locale::ReloadResources() {
    LocalizationLoader::ReloadResources();
}

void Locale::UseTable(Table table) {
    // Localization() finishes a pending first load, so that load can't overwrite the new table
    // later. Assigning into the object keeps references to it valid.
    Table& current = LocalizationLoader::Localization();
    current = std::move(table);
}

std::string Locale::Format(std::string_view format, std::initializer_list<std::string_view> args) {
    std::vector<std::string_view> list(args);
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            size_t j = i + 1;
            size_t n = 0;
            bool digits = false;
            // At most three digits are read, which keeps `n` small. If the placeholder is not
            // complete, only the "{" is copied and the scan goes on behind it; inserted arguments
            // are not scanned again.
            while (j < format.size() && format[j] >= '0' && format[j] <= '9' && j - i < 4) {
                n = n * 10 + static_cast<size_t>(format[j] - '0');
                digits = true;
                ++j;
            }
            if (digits && j < format.size() && format[j] == '}' && n < list.size()) {
                out.append(list[n]);
                i = j;
                continue;
            }
        }
        out.push_back(format[i]);
    }
    return out;
}

}  // namespace Localization
