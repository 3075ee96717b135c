// libFuzzer target for the locale file parser: any bytes give a table, and every entry keeps the
// rules of the format (a key without a colon that does not start a comment, a text that does not
// start or end with a colon or hold two in a row, no line feed anywhere).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "localization/CultureData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Localization::CultureData::Table table;
    Localization::CultureData::ParseLocale(text, table);
    for (const auto& [key, value] : table) {
        if (key.empty() || key.find(':') != std::string::npos || key.find('\n') != std::string::npos ||
            key.rfind("//", 0) == 0)
            __builtin_trap();
        if (value.find('\n') != std::string::npos || value.find("::") != std::string::npos ||
            (!value.empty() && (value.front() == ':' || value.back() == ':')))
            __builtin_trap();
    }
    // Parsing again over the same table changes nothing: the last line of each key wins both times.
    Localization::CultureData::Table again = table;
    Localization::CultureData::ParseLocale(text, again);
    if (again != table) __builtin_trap();
    return 0;
}
