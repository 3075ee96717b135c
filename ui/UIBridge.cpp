#include "ui/UIBridge.h"

#include "match/standins/GameUIManager.h"
#include "match/standins/Locale.h"
#include "match/standins/PhysicalBackButton.h"

namespace UI::Bridge {

std::string LocalText(std::string_view key) {
    return Localization::Locale::GetLocal(key);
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

std::string ShareLink() {
    return {};
}

}  // namespace UI::Bridge
