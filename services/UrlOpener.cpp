/*
 * Open checks an address, records it, then passes it to the installed handler. The handler and the
 * last address belong to the current runtime, so installing a handler affects that runtime only.
 */
#include "services/UrlOpener.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Integration {

namespace {
struct OpenerState {
    UrlOpener::Handler handler;
    std::string last;
};
OpenerState& S() {
    return engine::Runtime::Current().State<OpenerState>();
}
bool StartsWith(std::string_view s, std::string_view p) {
    return s.size() > p.size() && s.substr(0, p.size()) == p;
}
}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    if (url.size() > 4096) return false;
    for (char ch : url) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed and would be
        // refused as control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return StartsWith(url, "https://") || StartsWith(url, "market://");
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        engine::Log::Warning("UrlOpener: refused to open '" + std::string(url.substr(0, 200)) + "'");
        return false;
    }
    OpenerState& s = S();
    // Recorded before the handler runs, so LastOpened also reports an address the platform failed
    // to open.
    s.last = std::string(url);
    if (!s.handler) {
        engine::Log::Info("UrlOpener: would open " + s.last);
        return true;
    }
    return s.handler(s.last);
}

void UrlOpener::Use(Handler handler) {
    S().handler = std::move(handler);
}

const std::string& UrlOpener::LastOpened() {
    return S().last;
}

}  // namespace Integration
