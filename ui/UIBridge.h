#pragma once
// The few calls the screens make into the interface's core (texts, the back key, going home) and
// the settings, gathered in one place.
#include <functional>
#include <string>
#include <string_view>

namespace UI::Bridge {

std::string LocalText(std::string_view key);
void ClearBackKey();
void SetBackKey(std::function<void()> action);
void GoToMainMenu();
// The share link of the interface settings, or empty.
std::string ShareLink();

}  // namespace UI::Bridge
