/*
 * Puts a full-screen banner in front of an action and runs that action once the banner is closed.
 * A request arrives through the Open signal; OnOpen stores the action and Show decides whether the
 * banner appears. Close, or a successful no-ads purchase, hides the popup and then runs the
 * action. If no banner is ready or the limits hold it back, the action runs straight away, so the
 * caller's flow goes on in either case. Awake has to run before Open is fired, or nothing is
 * listening.
 */
#include "ui/game/InterstitialAdPopUp.h"

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "localization/Locale.h"
#include "pitch/SoundsManager.h"
#include "profile/PlayerProfile.h"
#include "services/IAPManager.h"
#include "services/Settings.h"
#include "services/SettingsConst.h"
#include "services/SettingsRemoteAdapter.h"
#include "ui/PhysicalBackButton.h"
#include "ui/PromoBanner.h"

namespace UI::Game {

using RuntimeSettings::SettingsConst;

namespace {
// Kept in the current Runtime rather than in a popup, so a caller can fire the signal without
// having an instance at hand.
struct OpenState {
    SignalsFramework::Signal<std::function<void()>, bool> open;
};
}  // namespace

SignalsFramework::Signal<std::function<void()>, bool>& InterstitialAdPopUp::Open() {
    return engine::Runtime::Current().State<OpenState>().open;
}

void InterstitialAdPopUp::SetParts(const Parts& parts) {
    _parts = parts;
    _root = parts.Root;
    _promoBanner = parts.Banner;
    // The button listeners hold a Ref instead of this, so a click after the popup is gone does
    // nothing.
    engine::Ref<InterstitialAdPopUp> self = this;
    if (parts.NoAdsBtn)
        parts.NoAdsBtn->onClick.AddListener([] {
            // This only asks for the purchase; the popup stays up until PurchaseSuccess reports
            // it.
            Purchasing::IAPManager::PurchaseRequested().Fire(Purchasing::IAPManager::kNoAdsProductId);
        });
    if (parts.CloseBtn)
        parts.CloseBtn->onClick.AddListener([self] {
            if (auto* p = self.get()) p->Close();
        });
    if (parts.DownloadBtn)
        parts.DownloadBtn->onClick.AddListener([self] {
            if (auto* p = self.get()) p->OnDownloadNowBtn();
        });
    // Starts out invisible and lets touches through to what lies behind.
    if (engine::CanvasGroup* root = _root.get()) {
        root->SetAlpha(0.0f);
        root->SetInteractable(false);
        root->SetBlocksRaycasts(false);
    }
}

void InterstitialAdPopUp::Awake() {
    _open =
        Open().Subscribe([this](const SignalsFramework::NonAllocTuple<std::function<void()>, bool>& args) {
            OnOpen(args.X1, args.X2);
        });
    _open.AddTo(this);
    _purchase =
        Purchasing::IAPManager::PurchaseSuccess().Subscribe([this](const Purchasing::PurchaseSuccessData& d) {
            // A purchase delivered later (a deferred one, a restore) must not replay an old action.
            if (d.Id != Purchasing::IAPManager::kNoAdsProductId || !_showing) return;
            Hide();
            RunLastAction();
        });
    _purchase.AddTo(this);
}

void InterstitialAdPopUp::Update() {
    // Runs on while a banner shows as well; Show sets it back to zero for time-limited banners.
    _timer += engine::Time::deltaTime();
}

void InterstitialAdPopUp::RunLastAction() {
    // The action is moved out and the member cleared before the call, so an action that requests
    // another banner can store its own follow-up without losing it. The explicit clear is needed
    // because a moved-from std::function has no specified content.
    std::function<void()> action = std::move(_lastAction);
    _lastAction = nullptr;
    if (action) action();
}

void InterstitialAdPopUp::OnOpen(std::function<void()> action, bool ignoreTimer) {
    // A second request while one shows waits for nothing: the first choice stands.
    if (_showing) return;
    UI::PromoBanner* banner = _promoBanner.get();
    if (banner && banner->Ready()) {
        _lastAction = std::move(action);
        Show(ignoreTimer);
    } else if (action) {
        action();
    }
}

// With ignoreTimer the time limit and the no-ads purchase are both passed over, and the no-ads
// button is hidden since the purchase would not affect this banner.
void InterstitialAdPopUp::Show(bool ignoreTimer) {
    if (ignoreTimer) {
        DisableNoAdsBtn();
    } else {
        auto* settings = RuntimeSettings::Settings::MonetizationSettings();
        // Without settings, or with the limit switched off, time holds nothing back. With a limit
        // of 60, a timer at 45 is held back and one at 60 is not.
        const bool limited =
            settings && settings->GetBool(SettingsConst::InterstitialLimit) &&
            _timer < static_cast<double>(settings->GetLong(SettingsConst::InterstitialTimer));
        if (limited || PlayerControl::PlayerProfile::GetBoolValue("noAds")) {
            // _showing is still false here, so neither sound nor banner has to be undone.
            RunLastAction();
            return;
        }
        EnableNoAdsBtn();
    }
    _showing = true;
    // The banner owns the back key while it shows: it skips only once the skip button unlocks.
    if (UI::PromoBanner* banner = _promoBanner.get()) banner->StartInterstitial();
    if (engine::CanvasGroup* root = _root.get()) {
        // A fade-out left over from the last Hide would work against this fade and could switch
        // raycasts off at its end.
        _fade.Kill();
        root->SetInteractable(true);
        root->SetBlocksRaycasts(true);
        engine::Ref<engine::CanvasGroup> g = root;
        _fade = engine::Tweens::To([g] { return g.get() ? g->alpha() : 0.0f; },
                                   [g](float a) {
                                       if (auto* c = g.get()) c->SetAlpha(a);
                                   },
                                   1.0f, _fadeDuration)
                    .SetTarget(this)
                    .SetUpdate(true);
    }
    if (Sounds::SoundsManager* sounds = Sounds::SoundsManager::Instance()) sounds->MuteAllSound();
    // Banners that ignore the timer do not push back the next time-limited one.
    if (!ignoreTimer) _timer = 0.0;
}

// The offer needs a price, so without product metadata the button is hidden. A price of 4.99 in
// USD reads "4.99 USD" and is put into the localized text.
void InterstitialAdPopUp::EnableNoAdsBtn() {
    auto meta = Purchasing::IAPManager::GetProductMetadata(Purchasing::IAPManager::kNoAdsProductId);
    if (!meta) {
        DisableNoAdsBtn();
        return;
    }
    if (_parts.NoAdsButtonGO) _parts.NoAdsButtonGO->SetActive(true);
    char price[64];
    std::snprintf(price, sizeof price, "%.2f %s", meta->LocalizedPrice, meta->IsoCurrencyCode.c_str());
    if (_parts.NoAdsText)
        _parts.NoAdsText->SetText(
            Localization::Locale::Format(Localization::Locale::GetLocal(_noAdsKey), {price}));
}

void InterstitialAdPopUp::DisableNoAdsBtn() {
    if (_parts.NoAdsButtonGO) _parts.NoAdsButtonGO->SetActive(false);
}

// Leaves the pending action in place; Close and the purchase handler run it afterwards.
void InterstitialAdPopUp::Hide() {
    if (!_showing) return;
    _showing = false;
    if (Sounds::SoundsManager* sounds = Sounds::SoundsManager::Instance()) sounds->ResetMuteAllSound();
    if (UI::PromoBanner* banner = _promoBanner.get()) banner->StopInterstitial();
    PhysicalBackButton::ResetBackButtonCallback();
    if (engine::CanvasGroup* root = _root.get()) {
        _fade.Kill();
        // Buttons stop at once, but raycasts stay blocked until the fade ends, so a tap on the
        // fading popup does not reach the screen behind.
        root->SetInteractable(false);
        engine::Ref<engine::CanvasGroup> g = root;
        _fade = engine::Tweens::To([g] { return g.get() ? g->alpha() : 0.0f; },
                                   [g](float a) {
                                       if (auto* c = g.get()) c->SetAlpha(a);
                                   },
                                   0.0f, _fadeDuration)
                    .SetTarget(this)
                    .SetUpdate(true)
                    .OnComplete([g] {
                        if (auto* c = g.get()) c->SetBlocksRaycasts(false);
                    });
    }
}

// The guard keeps a second tap during the fade from doing anything. Hiding comes first, so sound
// and back key are already restored when the action sets up its own screen.
void InterstitialAdPopUp::Close() {
    if (!_showing) return;
    Hide();
    RunLastAction();
}

// The popup stays open and the action stays pending.
void InterstitialAdPopUp::OnDownloadNowBtn() {
    if (UI::PromoBanner* banner = _promoBanner.get()) banner->OnInterstitialClick();
}

}  // namespace UI::Game
