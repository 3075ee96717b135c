/*
 * Keeps both positions and their signals in one state object held by the current runtime, so
 * values and listeners belong to that runtime. A setter stores the value before it fires, so a
 * listener that calls the getter already reads the new position.
 */
#include "ui/leaderboards/PlayerPositions.h"

#include "engine/core/Runtime.h"

namespace UI::Leaderboards {

struct PlayerPositions::State {
    std::int64_t current = kNoPosition;
    std::int64_t weekly = kNoPosition;
    SignalsFramework::Signal<std::int64_t> changed;
    SignalsFramework::Signal<std::int64_t> weeklyChanged;
};

namespace {
// Looked up on each call and not cached, so the answer follows the current runtime.
PlayerPositions::State& S() {
    return engine::Runtime::Current().State<PlayerPositions::State>();
}
}  // namespace

std::int64_t PlayerPositions::CurrentPosition() {
    return S().current;
}
std::int64_t PlayerPositions::CurrentWeeklyPosition() {
    return S().weekly;
}
void PlayerPositions::SetCurrentPosition(std::int64_t position) {
    S().current = position;
    S().changed.Fire(position);
}
void PlayerPositions::SetCurrentWeeklyPosition(std::int64_t position) {
    S().weekly = position;
    S().weeklyChanged.Fire(position);
}
SignalsFramework::Signal<std::int64_t>& PlayerPositions::PositionChanged() {
    return S().changed;
}
SignalsFramework::Signal<std::int64_t>& PlayerPositions::WeeklyPositionChanged() {
    return S().weeklyChanged;
}

}  // namespace UI::Leaderboards
