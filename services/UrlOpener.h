#pragma once
// Opening an address outside the game (a store page). The application installs the platform's
// opener; until then an address is only logged and remembered, so tests and headless runs never
// start a browser. Only https pages and market:// store links are handed on.
#include <functional>
#include <string>
#include <string_view>

namespace Integration {

class UrlOpener {
public:
    using Handler = std::function<bool(const std::string& url)>;
    // False when the address is refused or the platform could not open it.
    static bool Open(std::string_view url);
    static void Use(Handler handler);
    // The last address handed on (tests).
    static const std::string& LastOpened();
    static bool IsAllowed(std::string_view url);
};

}  // namespace Integration
