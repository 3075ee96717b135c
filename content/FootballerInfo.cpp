#include "content/FootballerInfo.h"

#include <cstddef>

namespace Footballers {

std::string FootballerInfo::ShortGUID() const {
    constexpr int kShortLength = 5;
    int seen = 0;
    for (std::size_t i = 0; i < GUID.size(); ++i) {
        // A byte that does not continue a UTF-8 sequence starts a new character.
        if ((static_cast<unsigned char>(GUID[i]) & 0xC0) != 0x80) {
            if (seen == kShortLength) return GUID.substr(0, i);
            ++seen;
        }
    }
    return GUID;
}

}  // namespace Footballers
