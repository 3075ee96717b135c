#pragma once
// Stand-in for the level map's scroll target: the level to show on the next return to the menu.
#include <cstdint>
#include <limits>

namespace UI::Scrolls {

class LevelScrollManager {
public:
    static constexpr std::int64_t kNoScrollTarget = std::numeric_limits<std::int64_t>::min();
    static std::int64_t ScrollToLevel();
    static void SetScrollToLevel(std::int64_t levelIndex);
};

}  // namespace UI::Scrolls
