#pragma once
// Stand-in for the locale tables: the few texts the match shows, in English.
#include <string>
#include <string_view>

namespace Localization {

class Locale {
public:
    // The key itself when there is no text for it (or "" when checkIfEmpty).
    static std::string GetLocal(std::string_view key, bool checkIfEmpty = false);
};

}  // namespace Localization
