/*
 * Checks and cleans typed text so that it can be stored as a team name or read as a whole number.
 * Name cleaning walks the text one UTF-8 sequence at a time, drops what is broken or a control
 * character, then trims and cuts the rest. The functions keep no state between calls, so their
 * order does not matter.
 */
#include "ui/stats/TeamName.h"

#include <charconv>

#include "services/Settings.h"
#include "services/SettingsConst.h"

namespace UI::Stats {

int TeamNameLimit(int nameSize) {
    return nameSize > 0 ? nameSize : kDefaultNameSize;
}

int TeamNameLimit() {
    RuntimeSettings::UISettings* ui = RuntimeSettings::Settings::UISettings();
    return TeamNameLimit(ui ? ui->GetInt(RuntimeSettings::SettingsConst::NameSize) : 0);
}

namespace {
// The length of the UTF-8 sequence starting at s[i] and its code point; 0 when it is broken.
size_t Decode(std::string_view s, size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    size_t n = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    cp = n == 1 ? b0 : n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b >> 6) != 0x2) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The smallest code point for each length. The bytes C0 80 would decode to 0, which is below
    // 0x80, so this overlong form is rejected.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool IsControl(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
}
}  // namespace

std::string CleanTeamName(std::string_view name, int limit) {
    std::string kept;
    for (size_t i = 0; i < name.size();) {
        char32_t cp = 0;
        const size_t n = Decode(name, i, cp);
        if (n == 0) {
            // Skips a single byte, so a valid character right after a broken one is still found.
            ++i;
            continue;
        }
        if (!IsControl(cp)) kept.append(name.substr(i, n));
        i += n;
    }
    const auto space = [](char c) { return c == ' '; };
    size_t begin = 0, end = kept.size();
    while (begin < end && space(kept[begin]))
        ++begin;
    while (end > begin && space(kept[end - 1]))
        --end;
    kept = kept.substr(begin, end - begin);
    // Cut at a code point boundary.
    int count = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        if ((static_cast<unsigned char>(kept[i]) >> 6) == 0x2) continue;
        // Tested at the start of the next code point, so a name of exactly `limit` characters
        // stays whole. With limit 3, "ab cd" is cut to "ab " and then loses its last space.
        if (count == limit) {
            kept.resize(i);
            // A cut may leave white space at the new end.
            while (!kept.empty() && kept.back() == ' ')
                kept.pop_back();
            break;
        }
        ++count;
    }
    return kept;
}

bool IsBlank(std::string_view text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u > 0x20 && u != 0x7F) return false;
    }
    return true;
}

std::optional<int> ParseInt32(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes a minus sign but no plus, so a leading plus is skipped here.
    if (*first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
    return value;
}

}  // namespace UI::Stats
