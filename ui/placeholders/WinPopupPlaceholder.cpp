/*
 * Builds the popup hidden, fills it through SetData and fades it in with Show. Next, retry, home
 * and the physical back button all pass through TakeAction, which lets one of them through per
 * showing. The chosen one hides the popup, then hands its follow-up step as a callback to the
 * InterstitialAdPopUp signal instead of running it itself.
 */
#include "ui/placeholders/WinPopupPlaceholder.h"

#include "localization/Locale.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/Icons.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "ui/GameUIManager.h"
#include "ui/PhysicalBackButton.h"
#include "ui/Style.h"
#include "ui/game/InterstitialAdPopUp.h"

namespace UI::Game {

WinPopupPlaceholder* WinPopupPlaceholder::Build(engine::Transform* parent) {
    engine::GameObject* root = Style::Node("RewardPopup", parent, true);
    auto* popup = root->AddComponent<WinPopupPlaceholder>();
    popup->_group = root->AddComponent<engine::CanvasGroup>();
    Style::Fill(Style::Node("Shade", root->transform(), true), Style::kShadow);

    engine::GameObject* panel = Style::Node("Panel", root->transform());
    Style::Place(panel, {0.5f, 0.5f}, {900, 1040}, {0, 40});
    Style::Panel(panel, Style::kPanel, 56);
    engine::GameObject* ribbon = Style::Node("Ribbon", panel->transform());
    Style::Place(ribbon, {0.5f, 1.0f}, {760, 150}, {0, 0});
    Style::Panel(ribbon, Style::kPitch, 44);
    engine::GameObject* title = Style::Node("Title", ribbon->transform(), true);
    popup->_title = Style::Label(title, Localization::Locale::GetLocal("levelComplete"), 72, Style::kWhite);

    engine::GameObject* stars = Style::Node("Stars", panel->transform());
    Style::Place(stars, {0.5f, 1.0f}, {800, 170}, {0, -230});
    popup->_stars = Style::Label(stars, "", 110, Style::kGold);
    engine::GameObject* score = Style::Node("Score", panel->transform());
    Style::Place(score, {0.5f, 1.0f}, {800, 90}, {0, -380});
    popup->_score = Style::Label(score, "", 56, Style::kInk);
    engine::GameObject* reward = Style::Node("Reward", panel->transform());
    Style::Place(reward, {0.5f, 1.0f}, {800, 110}, {0, -490});
    popup->_reward = Style::Label(reward, "", 72, Style::kGoldDark);

    // Shared by the three listeners below, each of which tests it before use, so a click does
    // nothing once the popup is gone.
    engine::Ref<WinPopupPlaceholder> self = popup;
    Style::ButtonParts next = Style::MakeButton(
        "NextButton", panel->transform(), Localization::Locale::GetLocal("next") + "  " + engine::Icons::Play,
        70, Style::kGold, Style::kInk, {620, 160});
    Style::Place(next.Root, {0.5f, 0.0f}, {620, 160}, {0, 330});
    next.Button->onClick.AddListener([self] {
        if (auto* p = self.get()) p->OnNextBtn();
    });
    Style::ButtonParts retry = Style::MakeButton("RetryButton", panel->transform(), engine::Icons::Retry, 64,
                                                 Style::kSky, Style::kWhite, {170, 150});
    Style::Place(retry.Root, {0.5f, 0.0f}, {170, 150}, {-130, 130});
    retry.Button->onClick.AddListener([self] {
        if (auto* p = self.get()) p->OnRetryBtn();
    });
    Style::ButtonParts home = Style::MakeButton("HomeButton", panel->transform(), engine::Icons::Home, 64,
                                                Style::kPanelShade, Style::kInk, {170, 150});
    Style::Place(home.Root, {0.5f, 0.0f}, {170, 150}, {130, 130});
    home.Button->onClick.AddListener([self] {
        if (auto* p = self.get()) p->OnMenuBtn();
    });
    // Starts transparent and inactive, the same look Hide leaves, so the first Show fades in from
    // zero.
    popup->_group.get()->SetAlpha(0.0f);
    root->SetActive(false);
    return popup;
}

void WinPopupPlaceholder::SetData(const GM::LevelCompleteData& data) {
    _data = data;
    // Five places in all: a StarsAmount of 3 gives three full stars and two empty ones.
    std::string stars;
    for (int i = 0; i < 5; ++i)
        stars += i < data.StarsAmount ? engine::Icons::Star : engine::Icons::StarEmpty;
    if (auto* t = _stars.get()) t->SetText(stars);
    // LevelNumber counts from zero, so 4 is shown as level 5.
    if (auto* t = _title.get())
        t->SetText(Localization::Locale::GetLocal("level") + " " + std::to_string(data.LevelNumber + 1));
    if (auto* t = _reward.get())
        t->SetText(std::string(engine::Icons::Coins) + "  +" +
                   Localization::Locale::Number(data.LevelReward));
    // The score is read from the running game and not from the data passed in, so SetData has to
    // be called while GameManager still holds this level's score. Without a manager it shows 0.
    int score = 0;
    if (GM::GameManager* gm = GM::GameManager::Instance()) score = gm->LevelScore();
    if (auto* t = _score.get())
        t->SetText(
            Localization::Locale::GetLocal("score") + " " + Localization::Locale::Number(score) +
            (data.IsGlobalRecord ? "   " + Localization::Locale::GetLocal("newRecord") : std::string()));
}

void WinPopupPlaceholder::Show() {
    _showing = true;
    // Opens the way for one new action; without this reset, the buttons would stay dead on the
    // second showing.
    _acted = false;
    gameObject()->SetActive(true);
    engine::CanvasGroup* g = _group.get();
    if (g) {
        g->SetInteractable(true);
        g->SetBlocksRaycasts(true);
        engine::Ref<engine::CanvasGroup> group = g;
        // An earlier fade is stopped first, or two tweens would write the same alpha. The new one
        // starts from the present alpha, so a repeated Show goes on from there without a flash.
        _fade.Kill();
        _fade = engine::Tweens::To([group] { return group.get() ? group->alpha() : 0.0f; },
                                   [group](float a) {
                                       if (auto* c = group.get()) c->SetAlpha(a);
                                   },
                                   1.0f, 0.25f)
                    .SetTarget(this);
    }
    // Set back to 0.9 each time, since the last showing left the scale at 1. OutBack then
    // overshoots full size a little before it settles.
    transform()->SetLocalScale(engine::Vector3::one() * 0.9f);
    engine::Tweens::Scale(transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    engine::Ref<WinPopupPlaceholder> self = this;
    // Back does the same as the home button. A press that comes after Hide is turned away by
    // TakeAction, because _showing is false by then.
    PhysicalBackButton::SetBackButtonCallback([self] {
        if (auto* p = self.get()) p->OnMenuBtn();
    });
}

void WinPopupPlaceholder::Hide() {
    _showing = false;
    // Stopped before the alpha is cleared, or a later step of the fade would raise it again.
    _fade.Kill();
    if (engine::CanvasGroup* g = _group.get()) {
        g->SetAlpha(0.0f);
        g->SetInteractable(false);
        g->SetBlocksRaycasts(false);
    }
    gameObject()->SetActive(false);
}

// True for the first choice of a showing and false for the rest, so a double tap on next, or next
// followed by home, cannot load twice. It has to run before Hide, which clears _showing and would
// make it refuse.
bool WinPopupPlaceholder::TakeAction() {
    if (!_showing || _acted) return false;
    _acted = true;
    return true;
}

void WinPopupPlaceholder::OnNextBtn() {
    if (!TakeAction()) return;
    Hide();
    InterstitialAdPopUp::Open().Fire([] { GM::GameManager::LoadNextLevel(); }, false);
}

void WinPopupPlaceholder::OnRetryBtn() {
    if (!TakeAction()) return;
    Hide();
    InterstitialAdPopUp::Open().Fire(
        [] {
            // Looked up when the callback runs and not when the button is pressed, since the
            // manager may have changed or gone in between.
            if (GM::GameManager* gm = GM::GameManager::Instance()) gm->Restart();
        },
        false);
}

void WinPopupPlaceholder::OnMenuBtn() {
    if (!TakeAction()) return;
    Hide();
    InterstitialAdPopUp::Open().Fire(
        [] {
            if (GameUIManager* ui = GameUIManager::Instance()) ui->MainMenuButtonClicked();
        },
        false);
}

}  // namespace UI::Game
