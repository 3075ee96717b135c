/*
 * Passes the screens' requests on to the locale, the back button and the game UI manager, and
 * keeps no state of its own. Navigation calls do nothing while the manager has no instance.
 */
#include "ui/UIBridge.h"

#include "localization/Locale.h"
#include "ui/GameUIManager.h"
#include "ui/PhysicalBackButton.h"

namespace UI::Bridge {

std::string LocalText(std::string_view key) {
    return Localization::Locale::GetLocal(key);
}

engine::Text* Localized(engine::Text* text, std::string_view key, std::string_view prefix,
                        std::string_view suffix) {
    // With nothing to put around the text, binding the single key is enough.
    if (prefix.empty() && suffix.empty()) {
        Localization::Locale::Bind(text, key);
        return text;
    }
    // A literal piece is marked with "$"; the pieces never hold one, nor the separator.
    auto literal = [](std::string_view s) {
        std::string out = "$";
        for (char c : s)
            if (c != '$' && c != '|') out.push_back(c);
        return out + "$";
    };
    // Prefix "3" and key "level" give "$3$|level|$$": an empty suffix still takes its place as an
    // empty literal.
    Localization::Locale::BindMultikey(text, literal(prefix) + "|" + std::string(key) + "|" + literal(suffix),
                                       '|');
    return text;
}

void ClearBackKey() {
    PhysicalBackButton::ResetBackButtonCallback();
}

void SetBackKey(std::function<void()> action) {
    PhysicalBackButton::SetBackButtonCallback(std::move(action));
}

void GoToMainMenu() {
    if (auto* ui = GameUIManager::Instance()) ui->MainMenuButtonClicked();
}

void LevelButtonClicked(std::shared_ptr<const Configs::LevelConfig> levelConfig, int64_t levelIndex) {
    if (auto* ui = GameUIManager::Instance()) ui->LevelButtonClicked(std::move(levelConfig), levelIndex);
}

void FollowGameState(engine::Component* owner, std::function<void(bool)> onChange) {
    // Every state other than Game reports false. The subscription is tied to the owner, so
    // whatever the callback captures must live as long as the owner does.
    GameUIManager::StateChanged()
        .Subscribe([fn = std::move(onChange)](const GameUIManager::State& s) {
            fn(s == GameUIManager::State::Game);
        })
        .AddTo(owner);
}

std::string ShareLink() {
    return {};
}

}  // namespace UI::Bridge
