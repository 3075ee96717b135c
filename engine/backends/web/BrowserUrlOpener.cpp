#include "engine/backends/web/BrowserUrlOpener.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, pd_open_url, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});
// clang-format on

namespace engine {

bool BrowserUrlOpener::Open(const std::string& url) {
    // A blocked pop-up is the browser's choice, not a failure to hand the address on.
    pd_open_url(url.c_str());
    return true;
}

}  // namespace engine
