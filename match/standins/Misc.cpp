// The small stand-ins: back key, scroll target, goal notice flag, locale.
#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "match/standins/LevelGoalPopUp.h"
#include "match/standins/LevelScrollManager.h"
#include "match/standins/Locale.h"
#include "match/standins/PhysicalBackButton.h"

namespace {
// One record per runtime serves all the classes below, so a new runtime starts with no back key
// action, no scroll target and the stop flag down.
struct StandInState {
    std::function<void()> backButtonCallback;
    std::int64_t scrollToLevel = UI::Scrolls::LevelScrollManager::kNoScrollTarget;
    bool flagForStopMove = false;
};
StandInState& S() {
    return engine::Runtime::Current().State<StandInState>();
}
}  // namespace

namespace UI {

void PhysicalBackButton::SetBackButtonCallback(std::function<void()> action) {
    S().backButtonCallback = std::move(action);
}
void PhysicalBackButton::ResetBackButtonCallback() {
    S().backButtonCallback = nullptr;
}
bool PhysicalBackButton::HasCallback() {
    return static_cast<bool>(S().backButtonCallback);
}
// An empty slot tests false, so a press without an action does nothing; calling an empty
// std::function would throw.
void PhysicalBackButton::Press() {
    // A copy: the action may replace itself.
    if (auto action = S().backButtonCallback) action();
}

}  // namespace UI

namespace UI::Scrolls {
// Reading does not clear the target: it stays until the next SetScrollToLevel.
std::int64_t LevelScrollManager::ScrollToLevel() {
    return S().scrollToLevel;
}
void LevelScrollManager::SetScrollToLevel(std::int64_t levelIndex) {
    S().scrollToLevel = levelIndex;
}
}  // namespace UI::Scrolls

namespace UI::Game {
bool LevelGoalPopUp::flagForStopMove() {
    return S().flagForStopMove;
}
void LevelGoalPopUp::SetFlagForStopMove(bool value) {
    S().flagForStopMove = value;
}
// Raises the flag only. It stays up until SetFlagForStopMove(false) is called.
void LevelGoalPopUp::Show() {
    S().flagForStopMove = true;
}
}  // namespace UI::Game

namespace Localization {
// Keys match exactly, case included: "level" gives "Level", while "Level" finds no text and comes
// back as it is.
std::string Locale::GetLocal(std::string_view key, bool checkIfEmpty) {
    if (key == "level") return "Level";
    return checkIfEmpty ? std::string() : std::string(key);
}
}  // namespace Localization
