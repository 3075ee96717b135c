/*
 * Runs an overlay's life through _showing, which changes as soon as Show() or Hide() is called and
 * not when the fade ends. Show() also takes over the back key, and a Hide() that really closes the
 * overlay gives it back to the main menu's quit action.
 */
#include "ui/OverlaySection.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"
#include "ui/GameUIManager.h"
#include "ui/PhysicalBackButton.h"

namespace UI {

void OverlaySection::Awake() {}

void OverlaySection::Start() {
    // The layout sets the button after the component is made.
    if (auto* b = _closeBtn.get()) b->onClick.AddListener([this] { OnCloseBtn(); });
}

void OverlaySection::Fade(engine::CanvasGroup* group, float to, engine::TweenHandle& handle, bool show) {
    if (!group) return;
    // Show() can arrive during a fade-out; unless that tween is stopped, its completion would
    // switch off the root that was just shown.
    if (handle.IsActive()) handle.Kill();
    // The completion runs later, so it holds weak references and skips whatever has been destroyed
    // by then.
    engine::Ref<engine::GameObject> root = _root;
    engine::Ref<engine::CanvasGroup> g = group;
    auto tw = engine::UITweens::Fade(group, to, _fadeDuration).SetUpdate(true);
    if (!show)
        tw.OnComplete([g, root] {
            if (auto* c = g.get()) {
                c->SetInteractable(false);
                c->SetBlocksRaycasts(false);
            }
            if (auto* r = root.get()) r->SetActive(false);
        });
    handle = tw;
}

void OverlaySection::Show() {
    gameObject()->SetActive(true);
    _showing = true;
    // Touches are taken at once, so a second tap on the menu behind cannot land during the fade.
    for (auto* g : {_canvasGroup.get(), _shadowBGCanvasGroup.get()})
        if (g) {
            g->SetInteractable(true);
            g->SetBlocksRaycasts(true);
        }
    if (auto* r = _root.get()) r->SetActive(true);
    if (auto* s = _shadowBG.get()) s->SetActive(true);
    Fade(_canvasGroup.get(), 1.0f, _fade, true);
    Fade(_shadowBGCanvasGroup.get(), 1.0f, _shadowFade, true);
    engine::Ref<OverlaySection> self = this;
    PhysicalBackButton::SetBackButtonCallback([self] {
        if (auto* s = self.get()) s->OnCloseBtn();
    });
    OnShown();
}

void OverlaySection::Hide() {
    const bool wasShowing = _showing;
    _showing = false;
    // A second Hide() during a fade-out also lands here and cuts the fade short.
    if (!wasShowing || !gameObject()->activeInHierarchy()) {
        // Not on screen: hidden at once (the interface hides every section at start).
        for (auto* h : {&_fade, &_shadowFade})
            if (h->IsActive()) h->Kill();
        for (auto* g : {_canvasGroup.get(), _shadowBGCanvasGroup.get()})
            if (g) {
                g->SetAlpha(0.0f);
                g->SetInteractable(false);
                g->SetBlocksRaycasts(false);
            }
        if (auto* r = _root.get()) r->SetActive(false);
    } else {
        Fade(_canvasGroup.get(), 0.0f, _fade, false);
        Fade(_shadowBGCanvasGroup.get(), 0.0f, _shadowFade, false);
    }
    // Skipped for an overlay that was not open, so hiding all sections at start leaves the back
    // key's action alone.
    if (wasShowing)
        if (GameUIManager* ui = GameUIManager::Instance()) ui->SetMainMenuQuitBackButtonCallback();
}

void OverlaySection::OnCloseBtn() {
    // Repeated taps during the fade-out stop here instead of cutting it short.
    if (_showing) Hide();
}

}  // namespace UI
