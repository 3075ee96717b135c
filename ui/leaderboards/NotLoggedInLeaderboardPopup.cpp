/*
 * Shows a notice with a close button when a login started for the leaderboards fails. Init()
 * subscribes to the hub signal that LeaderboardUI fires on such a failure; from then on Show() and
 * Hide() switch the root and pass the back key along.
 */
#include "ui/leaderboards/NotLoggedInLeaderboardPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Hub.h"
#include "ui/GameUIManager.h"
#include "ui/PhysicalBackButton.h"
#include "ui/UIBridge.h"

namespace UI::Leaderboards {

void NotLoggedInLeaderboardPopup::Init() {
    if (_initialized) return;
    // A second call would add another close listener.
    _initialized = true;
    if (engine::Text* text = _failedText.get()) text->SetText(Bridge::LocalText(kTextKey));
    engine::Ref<NotLoggedInLeaderboardPopup> self = this;
    if (engine::Button* close = _closeBtn.get())
        close->onClick.AddListener([self] {
            if (auto* p = self.get()) p->Hide();
        });
    _failed = Data::Hub::LeaderboardLoginFailed().Subscribe([self] {
        if (auto* p = self.get()) p->Show();
    });
    if (engine::GameObject* root = _root.get()) root->SetActive(false);
}

bool NotLoggedInLeaderboardPopup::IsShowing() const {
    engine::GameObject* root = _root.get();
    return root && root->activeSelf();
}

void NotLoggedInLeaderboardPopup::Show() {
    if (engine::GameObject* root = _root.get()) root->SetActive(true);
    // The back key closes it, as its button does.
    engine::Ref<NotLoggedInLeaderboardPopup> self = this;
    PhysicalBackButton::SetBackButtonCallback([self] {
        if (auto* p = self.get()) p->Hide();
    });
}

void NotLoggedInLeaderboardPopup::Hide() {
    // Read before the root goes off, as IsShowing() asks the root itself. Without the early return
    // below, hiding a hidden popup would take the back key from its present holder.
    const bool was = IsShowing();
    if (engine::GameObject* root = _root.get()) root->SetActive(false);
    if (!was) return;
    if (GameUIManager* ui = GameUIManager::Instance())
        ui->SetMainMenuQuitBackButtonCallback();
    else
        PhysicalBackButton::ResetBackButtonCallback();
}

void NotLoggedInLeaderboardPopup::OnDestroy() {
    _failed.Dispose();
}

}  // namespace UI::Leaderboards
