#pragma once
// Read-only data shipped with the game, found by a path relative to the assets folder. Searched in
// order: $PD_RESOURCE_DIR, <exe dir>/assets, <exe dir>/../share/pitchdash/assets, and, for a binary
// inside the build tree only, the source tree's assets/ and then the build tree's own assets/ (so it
// runs without installing, while an installed or copied game uses nothing but what was laid out
// beside it).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/IoResult.h"

namespace engine {

class Resources {
public:
    static constexpr std::size_t DefaultMaxBytes = 64u << 20;

    // The first existing file for `relativePath`; none for a missing file and for a path that is
    // absolute or climbs out with "..".
    static std::optional<std::filesystem::path> Find(std::string_view relativePath);
    static IoResult<std::string> ReadText(std::string_view relativePath,
                                          std::size_t maxBytes = DefaultMaxBytes);
    static IoResult<std::vector<std::uint8_t>> ReadBytes(std::string_view relativePath,
                                                         std::size_t maxBytes = DefaultMaxBytes);

    // The folders searched, in order (the ones that exist).
    static std::vector<std::filesystem::path> SearchRoots();
    static bool IsSafeRelativePath(std::string_view relativePath);
    // The executable lives in the build tree it was built in.
    static bool RunsFromBuildTree();
};

}  // namespace engine
