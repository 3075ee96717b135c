// libFuzzer target for what arrives from outside for the texts: the remote overlay and the stored
// culture data ("LocalizationCache"). Any bytes give a result or a reason, never a crash; stored
// data that reads writes out and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "localization/CultureData.h"

using namespace Localization::CultureData;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    Overlay overlay;
    if (!ParseOverlay(text, overlay, &error)) {
        if (error.empty() || !overlay.empty()) __builtin_trap();
    } else if (overlay.size() > MaxOverlayKeys) {
        __builtin_trap();
    }

    CultureDataMap cache;
    error.clear();
    if (!ParseCache(text, cache, &error)) {
        if (error.empty() || !cache.empty()) __builtin_trap();
        return 0;
    }
    // The reader takes only valid UTF-8, so what it read writes out and reads back exactly.
    CultureDataMap back;
    if (!ParseCache(WriteCache(cache), back, &error) || back != cache) __builtin_trap();
    return 0;
}
