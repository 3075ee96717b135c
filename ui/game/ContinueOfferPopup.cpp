/*
 * Runs the offer from its opening to the player's choice, with derived classes supplying the price
 * and the outcome. SetParts wires the buttons, Init fills the texts and works out the remaining ad
 * cool-down from a start time kept in the preferences, and Show opens the popup for one choice.
 * Update counts the cool-down and keeps the buttons in step with it and with the coin balance.
 * Each accepted choice hides the popup first and then calls the game manager, directly or once the
 * interstitial calls back.
 */
#include "ui/game/ContinueOfferPopup.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/IPreferencesStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "localization/Locale.h"
#include "match/GameManager.h"
#include "profile/PlayerProfile.h"
#include "services/Prefs.h"
#include "services/Settings.h"
#include "services/SettingsConst.h"
#include "services/SettingsRemoteAdapter.h"
#include "ui/PhysicalBackButton.h"
#include "ui/PromoBanner.h"
#include "ui/game/InterstitialAdPopUp.h"

namespace UI::Game {

using RuntimeSettings::SettingsConst;

namespace {

// The replacement clock lives in the current Runtime's state, not in a global, so it belongs to
// that runtime. An empty function means the system clock.
struct ClockState {
    std::function<std::int64_t()> clock;
};
ClockState& Clock() {
    return engine::Runtime::Current().State<ClockState>();
}

std::int64_t SoftCurrency() {
    return PlayerControl::PlayerProfile::GetLongValue("SoftCurrency");
}

// Cool-down length in seconds, 300 when there are no monetization settings.
std::int64_t ReloadAdsTimer() {
    auto* settings = RuntimeSettings::Settings::MonetizationSettings();
    return settings ? settings->GetLong(SettingsConst::ReloadAdsTimer) : 300;
}

}  // namespace

// Uses the wall clock because the value is saved and compared in a later session, where a steady
// clock's reading would have no meaning.
std::int64_t ContinueOfferPopup::Now() {
    if (auto& clock = Clock().clock) return clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void ContinueOfferPopup::SetClock(std::function<std::int64_t()> clock) {
    Clock().clock = std::move(clock);
}

// Negative time counts as zero. 3661.2 rounds up to 3662, which gives 1 hour, 62 / 60 = 1 minute
// and 3662 % 60 = 2 seconds: "01:01:02". Hours do not wrap at 24, so 90000 gives "25:00:00".
std::string ContinueOfferPopup::FormatCountdown(float secondsLeft) {
    const auto s = static_cast<std::int64_t>(std::ceil(secondsLeft > 0.0f ? secondsLeft : 0.0f));
    const std::int64_t hours = s / 3600, minutes = (s - hours * 3600) / 60, seconds = s % 60;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds));
    return buf;
}

// The moment the cool-down counts from, as 64-bit seconds in a string (a 32-bit value of an older
// save is still read).
std::int64_t ContinueOfferPopup::StoredTimerStart(bool& found) {
    engine::IPreferencesStore& prefs = Integration::Prefs::Store();
    found = prefs.HasKey(ReloadAdsTimerKey);
    if (!found) return 0;
    const std::string text = prefs.GetString(ReloadAdsTimerKey, "");
    if (!text.empty()) {
        try {
            size_t used = 0;
            const long long v = std::stoll(text, &used);
            // The whole text has to be a number; "12abc" is rejected here. Text that stoll cannot
            // parse or that overflows throws, and both cases fall through to the integer read.
            if (used == text.size()) return v;
        } catch (...) {
        }
    }
    return prefs.GetInt(ReloadAdsTimerKey, 0);
}

// The parts are kept as plain pointers and are not owned, so they must stay alive as long as the
// popup uses them. Optional parts may be null. Each call adds listeners to the buttons it is
// given.
void ContinueOfferPopup::SetParts(const Parts& parts) {
    _parts = parts;
    _canvasGroup = parts.Root;
    _shadowBGCanvasGroup = parts.ShadowBG;
    engine::Ref<ContinueOfferPopup> self = this;
    if (parts.SoftCurrencyBtn)
        parts.SoftCurrencyBtn->onClick.AddListener([self] {
            if (auto* p = self.get()) p->OnPayBtnClick();
        });
    if (parts.WatchAdsBtn)
        parts.WatchAdsBtn->onClick.AddListener([self] {
            if (auto* p = self.get()) p->OnWatchAdsBtn();
        });
    if (parts.CloseBtn)
        parts.CloseBtn->onClick.AddListener([self] {
            if (auto* p = self.get()) p->OnCloseBtn();
        });
}

void ContinueOfferPopup::Awake() {}

void ContinueOfferPopup::Start() {
    _initialized = true;
    // Show may have run before Start. In that case the popup is already fading in and must not be
    // hidden here.
    if (!_showing) {
        for (engine::CanvasGroup* g : {_canvasGroup.get(), _shadowBGCanvasGroup.get()})
            if (g) {
                g->SetAlpha(0.0f);
                g->SetInteractable(false);
                g->SetBlocksRaycasts(false);
            }
        gameObject()->SetActive(false);
    }
}

// Read afresh on each call, so the label, the button state and the payment check all follow the
// current setting.
std::int64_t ContinueOfferPopup::Price() const {
    auto* settings = RuntimeSettings::Settings::GameSettings();
    return settings ? settings->GetLong(PriceKey()) : DefaultPrice();
}

const std::string& ContinueOfferPopup::TimerTextValue() const {
    return _timerString;
}

// The level number is zero-based and shown one higher: 0 appears as 1. When a start time is
// stored, the wait is the reload time less the time elapsed: 300 with 120 gone leaves 180. With no
// stored time, the present moment is saved and no wait is set.
void ContinueOfferPopup::Init(std::int64_t levelNumber) {
    if (_parts.LevelNumberText)
        Localization::Locale::BindMultikey(_parts.LevelNumberText,
                                           "level|$ " + std::to_string(levelNumber + 1) + "$", '|');
    if (_parts.SoftCurrencyText)
        _parts.SoftCurrencyText->SetText(Localization::Locale::Number(SoftCurrency()));
    if (_parts.PriceText) _parts.PriceText->SetText(Localization::Locale::Number(Price()));
    bool found = false;
    const std::int64_t stored = StoredTimerStart(found);
    if (found) {
        // A clock moved back must not make the wait longer than the setting.
        std::int64_t elapsed = Now() - stored;
        if (elapsed < 0) elapsed = 0;
        const std::int64_t reload = ReloadAdsTimer();
        if (elapsed < reload) _timerLeft = static_cast<float>(reload - elapsed);
    } else {
        Integration::Prefs::Store().SetString(ReloadAdsTimerKey, std::to_string(Now()));
    }
    ToggleButtons();
}

// Called on each Update, so most states are compared first and set only when they differ. The ad
// button and the timer swap places: one is active exactly when the other is not.
void ContinueOfferPopup::ToggleButtons() {
    // A balance equal to the price is enough; 99 coins against 100 is not. The pay button stays
    // active either way, and OnPayBtnClick makes the check that counts.
    const bool notEnough = SoftCurrency() < Price();
    if (_parts.SoftCurrencyBtn) _parts.SoftCurrencyBtn->gameObject()->SetActive(true);
    if (_parts.NotEnoughSoftCurrencyRoot && _parts.NotEnoughSoftCurrencyRoot->activeSelf() != notEnough)
        _parts.NotEnoughSoftCurrencyRoot->SetActive(notEnough);
    if (_parts.WatchAdsBtn) {
        const bool can = PromoBanner::CanShowAds();
        if (_parts.WatchAdsBtn->interactable() != can) _parts.WatchAdsBtn->SetInteractable(can);
        if (_parts.WatchAdsBtn->gameObject()->activeSelf() == _timerRunning)
            _parts.WatchAdsBtn->gameObject()->SetActive(!_timerRunning);
    }
    if (_parts.TimerBtn && _parts.TimerBtn->activeSelf() != _timerRunning)
        _parts.TimerBtn->SetActive(_timerRunning);
}

void ContinueOfferPopup::Update() {
    if (!_initialized) return;
    // A negative value means no wait, which is also the starting state. The step that takes it
    // below zero still shows 00:00:00, and the next Update clears the running flag.
    if (_timerLeft >= 0.0f) {
        _timerRunning = true;
        _timerLeft -= engine::Time::deltaTime();
        const auto whole = static_cast<std::int64_t>(std::ceil(_timerLeft > 0.0f ? _timerLeft : 0.0f));
        // The text is rebuilt only when the rounded-up second changes, not on every frame.
        if (whole != _prevTimer) {
            _prevTimer = whole;
            _timerString = FormatCountdown(_timerLeft);
            if (_parts.TimerText) _parts.TimerText->SetText(_timerString);
        }
    } else {
        _timerRunning = false;
    }
    ToggleButtons();
}

// Claims the single choice of this showing. Handlers must succeed here before doing anything that
// cannot be repeated.
bool ContinueOfferPopup::TakeAction() {
    if (!_showing || _acted) return false;
    _acted = true;
    return true;
}

void ContinueOfferPopup::OnPayBtnClick() {
    if (!_showing || _acted) return;
    // Checked before the choice is claimed, so a press without enough coins leaves the other
    // buttons usable. No coins are taken here; the paid continuation is passed on to the game
    // manager.
    if (SoftCurrency() < Price()) return;
    TakeAction();
    Hide();
    ContinueWithPayment();
}

void ContinueOfferPopup::OnWatchAdsBtn() {
    if (!TakeAction()) return;
    engine::Ref<ContinueOfferPopup> self = this;
    // The cool-down is saved at the press, before the interstitial opens, so it counts even if the
    // callback never comes. The next Init reads it.
    Integration::Prefs::Store().SetString(ReloadAdsTimerKey, std::to_string(Now()));
    Hide();
    InterstitialAdPopUp::Open().Fire(
        [self] {
            if (auto* p = self.get()) p->ContinueFree();
        },
        true);
}

// Also reached from the physical back button. The restart comes before OnClosed, so a derived
// class's hook runs after it.
void ContinueOfferPopup::OnCloseBtn() {
    if (!TakeAction()) return;
    Hide();
    if (GM::GameManager* gm = GM::GameManager::Instance()) gm->Restart();
    OnClosed();
}

void ContinueOfferPopup::FadeGroup(engine::CanvasGroup* group, float alpha, bool deactivateAfter) {
    if (!group) return;
    engine::Ref<engine::CanvasGroup> g = group;
    engine::Ref<ContinueOfferPopup> self = this;
    // The tween starts from the group's current alpha, so reversing a half-finished fade does not
    // jump.
    auto tween = engine::Tweens::To([g] { return g.get() ? g->alpha() : 0.0f; },
                                    [g](float a) {
                                        if (auto* c = g.get()) c->SetAlpha(a);
                                    },
                                    alpha, _fadeDuration)
                     .SetTarget(this)
                     .SetEase(engine::Ease::OutQuad);
    // A group fading in accepts input at once. One fading out keeps blocking raycasts until it has
    // ended, so presses do not reach what lies behind it.
    if (alpha > 0.0f) {
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    } else {
        // The showing flag is checked again at the end, so a popup that has been reopened is not
        // switched off by an earlier fade.
        tween.OnComplete([g, self, deactivateAfter] {
            if (auto* c = g.get()) c->SetBlocksRaycasts(false);
            if (deactivateAfter)
                if (auto* p = self.get())
                    if (!p->_showing) p->gameObject()->SetActive(false);
        });
    }
    (group == _canvasGroup.get() ? _fade : _shadowFade) = tween;
}

void ContinueOfferPopup::Show() {
    _showing = true;
    _acted = false;
    // A fade-out left from Hide would work against the new fade-in on the same alpha.
    _fade.Kill();
    _shadowFade.Kill();
    gameObject()->SetActive(true);
    FadeGroup(_canvasGroup.get(), 1.0f, false);
    FadeGroup(_shadowBGCanvasGroup.get(), 1.0f, false);
    engine::Ref<ContinueOfferPopup> self = this;
    // Hide does not remove this callback. If it is called after a choice, TakeAction refuses it
    // and nothing happens.
    PhysicalBackButton::SetBackButtonCallback([self] {
        if (auto* p = self.get()) p->OnCloseBtn();
    });
    ToggleButtons();
}

void ContinueOfferPopup::Hide() {
    _showing = false;
    _fade.Kill();
    _shadowFade.Kill();
    // Nothing on a popup that is leaving takes a second press.
    if (engine::CanvasGroup* g = _canvasGroup.get()) g->SetInteractable(false);
    if (engine::CanvasGroup* g = _shadowBGCanvasGroup.get()) g->SetInteractable(false);
    // Only the root group's fade switches the object off; the shadow merely fades beside it for
    // the same duration.
    FadeGroup(_canvasGroup.get(), 0.0f, true);
    FadeGroup(_shadowBGCanvasGroup.get(), 0.0f, false);
}

std::int64_t HealthEndPopup::DefaultPrice() const {
    return 100;
}

std::int64_t LevelTimeEndPopup::DefaultPrice() const {
    return 50;
}

const char* HealthEndPopup::PriceKey() const {
    return SettingsConst::RetryPrice;
}

// The flag tells the game manager whether this continuation is paid: true for coins, false after
// the interstitial.
void HealthEndPopup::ContinueWithPayment() {
    if (GM::GameManager* gm = GM::GameManager::Instance()) gm->RefreshHealthPointsAndContinueGame(true);
}

void HealthEndPopup::ContinueFree() {
    if (GM::GameManager* gm = GM::GameManager::Instance()) gm->RefreshHealthPointsAndContinueGame(false);
}

// Declining this offer adds one to the profile's level count. The time offer keeps the empty base
// hook, so closing that one leaves the count alone.
void HealthEndPopup::OnClosed() {
    if (auto* profile = PlayerControl::PlayerProfile::Instance())
        profile->SetLevelCountValue(profile->LevelCount() + 1);
}

const char* LevelTimeEndPopup::PriceKey() const {
    return SettingsConst::RetryTimePrice;
}

// Same flag as in the health offer, but continuing adds time instead of restoring health points.
void LevelTimeEndPopup::ContinueWithPayment() {
    if (GM::GameManager* gm = GM::GameManager::Instance()) gm->AddTimeAndContinueGame(true);
}

void LevelTimeEndPopup::ContinueFree() {
    if (GM::GameManager* gm = GM::GameManager::Instance()) gm->AddTimeAndContinueGame(false);
}

}  // namespace UI::Game
