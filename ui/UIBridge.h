#pragma once
// The few calls the screens make into the interface's core (texts, the back key, going home) and
// the settings, gathered in one place.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "content/LevelConfig.h"
#include "framework/Subscription.h"

namespace engine {
class Component;
class Text;
}  // namespace engine

namespace UI::Bridge {

std::string LocalText(std::string_view key);
// Fills `text` with the key's text now and again on every change of language; `prefix` and `suffix`
// (an icon, a number) go around it unchanged. Returns `text`.
engine::Text* Localized(engine::Text* text, std::string_view key, std::string_view prefix = {},
                        std::string_view suffix = {});
void ClearBackKey();
void SetBackKey(std::function<void()> action);
void GoToMainMenu();
void LevelButtonClicked(std::shared_ptr<const Configs::LevelConfig> levelConfig, int64_t levelIndex);
// Follows the interface's state for the life of `owner`: true while a level shows.
void FollowGameState(engine::Component* owner, std::function<void(bool inGame)> onChange);
// The share link of the interface settings, or empty.
std::string ShareLink();

}  // namespace UI::Bridge
