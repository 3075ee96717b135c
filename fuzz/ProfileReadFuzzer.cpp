// libFuzzer target for the profile file as the game reads it: any bytes give a profile or a
// reason, and a profile that reads writes out and reads back the same.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "profile/ProfileFile.h"

using namespace PlayerControl::ProfileFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::optional<StoredProfile> profile = Decode(std::span(data, size), error);
    if (!profile) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    std::vector<uint8_t> bytes;
    if (!Encode(*profile, bytes, error)) return 0;  // content the format cannot hold is refused, not written
    const std::optional<StoredProfile> again = Decode(bytes, error);
    if (!again || !(*again == *profile)) __builtin_trap();
    return 0;
}
