#include "localization/Locale.h"

#include <vector>

#include "engine/core/Runtime.h"

namespace Localization {

namespace {

struct LocaleState {
    bool loaded = false;
    Locale::Table table;
};

LocaleState& S() {
    LocaleState& s = engine::Runtime::Current().State<LocaleState>();
    if (!s.loaded) {
        s.loaded = true;
        s.table = Locale::EnglishTable();
    }
    return s;
}

}  // namespace

std::string Locale::GetLocal(std::string_view key, bool) {
    const Table& table = S().table;
    auto it = table.find(std::string(key));
    if (it == table.end()) return {};
    std::string out;
    out.reserve(it->second.size());
    for (char c : it->second)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out.push_back(c);
    return out;
}

bool Locale::HasKey(std::string_view key) {
    return S().table.count(std::string(key)) != 0;
}

void Locale::UseTable(Table table) {
    LocaleState& s = S();
    s.table = std::move(table);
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
