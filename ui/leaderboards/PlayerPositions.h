#pragma once
// The player's positions in the two rankings, published for the screens that show them (the
// leaderboard's pinned rows, the player's stats). Both start as no position.
#include <climits>
#include <cstdint>

#include "framework/Signal.h"

namespace UI::Leaderboards {

class PlayerPositions {
public:
    static constexpr std::int64_t kNoPosition = INT64_MIN;

    static std::int64_t CurrentPosition();
    static std::int64_t CurrentWeeklyPosition();
    // Each fires its signal, also when the value did not change.
    static void SetCurrentPosition(std::int64_t position);
    static void SetCurrentWeeklyPosition(std::int64_t position);
    static SignalsFramework::Signal<std::int64_t>& PositionChanged();
    static SignalsFramework::Signal<std::int64_t>& WeeklyPositionChanged();

    struct State;
};

}  // namespace UI::Leaderboards
