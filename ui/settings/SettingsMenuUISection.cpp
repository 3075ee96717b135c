/*
 * Runs the settings overlay and the buttons on it. A switch shows its stored setting at start and
 * writes a flip back through StoredOn and Store, which each kind of switch supplies. The other
 * buttons report a tracking event, open a link or the achievements screen, or form the share link.
 * When something cannot be done they go through Notice, which finds the live section by its static
 * instance and shows a line of text for a few seconds. That instance and the achievements opener
 * are the state shared between these classes.
 */
#include "ui/settings/SettingsMenuUISection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/UrlOpener.h"
#include "engine/routine/Routines.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleUI.h"
#include "framework/Connectivity.h"
#include "pitch/SoundCues.h"
#include "pitch/SoundsManager.h"
#include "profile/PlayerProfile.h"
#include "services/Analytics.h"
#include "services/NativeLogin.h"
#include "services/PropConst.h"
#include "services/Settings.h"
#include "services/SettingsConst.h"
#include "ui/UIBridge.h"

namespace UI::SettingsMenu {

using Integration::Analytics;
using Integration::TrackingPopupAction;

namespace {

// Kept with the current engine runtime instead of in plain statics, so it belongs to that runtime.
struct SettingsState {
    engine::Ref<SettingsMenuUISection> instance;
    std::function<void()> achievementsScreen;
};
SettingsState& S() {
    return engine::Runtime::Current().State<SettingsState>();
}

void Track(TrackingPopupAction action) {
    Analytics::TrackPopup(
        {Integration::TrackingPopupName::Settings, action, Integration::TrackingPopupPlacement::MenuScreen});
}

// With no section registered the message is dropped.
void Notice(const std::string& key) {
    if (SettingsMenuUISection* s = SettingsMenuUISection::Instance()) s->ShowNotice(Bridge::LocalText(key));
}

// Opens a link from the settings, telling the player when it could not be opened.
void OpenLink(const std::string& url) {
    if (!engine::Url::Open(url)) Notice("linkUnavailable");
}

}  // namespace

std::string UISettingString(const char* key) {
    RuntimeSettings::UISettings* ui = RuntimeSettings::Settings::UISettings();
    return ui ? ui->GetString(key) : std::string();
}

// The section.

SettingsMenuUISection* SettingsMenuUISection::Instance() {
    return S().instance.get();
}

void SettingsMenuUISection::Awake() {
    // Registered before the base's Awake, so Instance() already answers while that runs.
    S().instance = this;
    OverlaySection::Awake();
}

void SettingsMenuUISection::OnDestroy() {
    // Cleared only if it still points here: a newer section may have registered before this one is
    // destroyed.
    if (S().instance.get() == this) S().instance = nullptr;
}

void SettingsMenuUISection::OnShown() {
    // Removes a message left from the last time the menu was open.
    if (auto* n = _notice.get()) n->SetText("");
}

void SettingsMenuUISection::OnCloseBtn() {
    // A close while the section is not showing is ignored, so it is not tracked either.
    if (!IsShowing()) return;
    Track(TrackingPopupAction::Close);
    Hide();
}

engine::Dropdown* SettingsMenuUISection::AddDropdownRow(std::string_view name, std::string_view label) {
    // The panel has one slot, so the first row built wins. A builder that returns null leaves the
    // slot free for another try.
    if (_slotUsed || !_addDropdownRow) return nullptr;
    engine::Dropdown* d = _addDropdownRow(name, label);
    _slotUsed = d != nullptr;
    return d;
}

void SettingsMenuUISection::ShowNotice(const std::string& text) {
    engine::Text* t = _notice.get();
    if (!t) return;
    t->SetText(text);
    // The earlier countdown must stop first, or it would clear the new text too soon: a notice
    // shown 2 seconds after another would vanish after 1 second instead of 3.
    if (_noticeRoutine.IsRunning()) _noticeRoutine.Stop();
    engine::Ref<engine::Text> label = t;
    // The label is a parameter, not a capture: parameters are kept in the coroutine's frame, while
    // captures would go with the temporary lambda at the first wait.
    _noticeRoutine = engine::Routines::Start(this, [](engine::Ref<engine::Text> l) -> engine::Routine {
        co_await engine::WaitForSecondsRealtime(3.0f);
        if (auto* x = l.get()) x->SetText("");
    }(label));
}

// The switches.

void SwitchBtn::Start() {
    // The stored state is shown before the listener is attached, so this first setting cannot be
    // taken for a flip.
    SetState();
    if (auto* t = _toggle.get())
        _changed = t->ValueChanged.AddListener([this](bool on) {
            ShowIcons(on);
            // A toggle that now matches the store was not flipped by the player, so nothing is
            // stored and no click sounds.
            if (on == StoredOn()) return;
            // The player flipped it: stored first, so turning the sound off is itself silent.
            Store(on);
            Sounds::Cues::Button();
        });
}

bool SwitchBtn::IsOn() const {
    auto* t = _toggle.get();
    return t && t->IsOn();
}

void SwitchBtn::SetState() {
    const bool on = StoredOn();
    if (auto* t = _toggle.get()) t->Set(on, false);
    ShowIcons(on);
}

void SwitchBtn::ShowIcons(bool on) {
    if (auto* i = _iconOn.get()) i->SetActive(on);
    if (auto* i = _iconOff.get()) i->SetActive(!on);
}

void SoundBtn::Start() {
    // The base goes first to show the stored state; the subscription then follows changes to the
    // mute flag made elsewhere. Those reach the toggle through Set without a callback, so they do
    // not come back to Store.
    SwitchBtn::Start();
    PlayerControl::PlayerProfile::GetBoolPropertySignal(RuntimeSettings::PropConst::MuteSound)
        .Subscribe([this](bool muted) { ToggleState(muted); })
        .AddTo(this);
}

void SoundBtn::ToggleState(bool muteSound) {
    if (muteSound)
        EnableSoundOffBtn();
    else
        EnableSoundOnBtn();
}

void SoundBtn::EnableSoundOnBtn() {
    if (auto* t = _toggle.get()) t->Set(true, false);
    ShowIcons(true);
}

void SoundBtn::EnableSoundOffBtn() {
    if (auto* t = _toggle.get()) t->Set(false, false);
    ShowIcons(false);
}

bool SoundBtn::StoredOn() const {
    // The profile keeps "muted" while the switch shows "on", so the value is inverted here and
    // again in Store.
    return !PlayerControl::PlayerProfile::GetBoolValue(RuntimeSettings::PropConst::MuteSound);
}

void SoundBtn::Store(bool on) {
    PlayerControl::PlayerProfile::SetBoolValue(RuntimeSettings::PropConst::MuteSound, !on, true);
    Track(TrackingPopupAction::Sound);
}

bool MusicBtn::StoredOn() const {
    return !Sounds::SoundsManager::MusicMuted();
}

void MusicBtn::Store(bool on) {
    Sounds::SoundsManager::SetMusicMuted(!on);
}

bool VibrationBtn::StoredOn() const {
    auto* p = PlayerControl::PlayerProfile::Instance();
    // Without a profile the switch reads as on.
    return !p || p->VibrationEnabled();
}

void VibrationBtn::Store(bool on) {
    if (auto* p = PlayerControl::PlayerProfile::Instance()) p->SetVibrationEnabled(on);
}

// Achievements.

void AchievementsBtn::SetAchievementsScreen(std::function<void()> open) {
    S().achievementsScreen = std::move(open);
}

void AchievementsBtn::Start() {
    // The click only: a press is one action (pointer down and the click would open it twice).
    if (auto* b = _button.get()) {
        _click = b->onClick.AddListener([this] { OnBtnClick(); });
        // Sets the button for the connection as it is now; the subscription below handles later
        // changes.
        b->SetInteractable(Utility::Connectivity::HasConnection());
    }
    _connection = Utility::Connectivity::ConnectionStateChanged().Subscribe([this](const bool& connected) {
        if (auto* b = _button.get()) b->SetInteractable(connected);
    });
    _connection.AddTo(this);
}

void AchievementsBtn::OnDestroy() {
    DiscardSubscriptions();
}

void AchievementsBtn::DiscardSubscriptions() {
    _onLoginSuccess.Dispose();
    _onLoginFailure.Dispose();
}

void AchievementsBtn::OnBtnClick() {
    Track(TrackingPopupAction::Achievements);
    if (Integration::NativeLogin::IsLoggedIn()) {
        OnAchievements();
        return;
    }
    // Drops the listeners of an earlier press whose sign-in has not answered, so that two presses
    // do not open the screen twice on one success.
    DiscardSubscriptions();
    _onLoginSuccess = Integration::NativeLogin::LoginSuccess().Subscribe([this] {
        // Either outcome drops both listeners, so a later sign-in started elsewhere does not open
        // achievements.
        DiscardSubscriptions();
        Analytics::TrackLogin({Integration::TrackingLoginPlacement::Settings,
                               Integration::TrackingLoginType::PlayGames, false});
        OnAchievements();
    });
    _onLoginFailure = Integration::NativeLogin::LoginFailed().Subscribe([this](const std::string& why) {
        DiscardSubscriptions();
        engine::Log::Info("Achievements: sign-in failed: " + why);
        Analytics::TrackLogin({Integration::TrackingLoginPlacement::Settings,
                               Integration::TrackingLoginType::NotAuthorized, false});
        Notice("signInUnavailable");
    });
    // Comes after both subscriptions, so an answer given at once is still heard.
    Integration::NativeLogin::PerformLogin();
}

void AchievementsBtn::OnAchievements() {
    // Where no screen was set, a signed-in player gets the same notice as after a failed sign-in.
    if (S().achievementsScreen)
        S().achievementsScreen();
    else
        Notice("signInUnavailable");
}

// Rate us and share.

void RateUsBtn::Start() {
    if (auto* b = _button.get()) _click = b->onClick.AddListener([this] { OnClick(); });
}

void RateUsBtn::OnClick() {
    Track(TrackingPopupAction::RateUs);
    OpenLink(UISettingString(RuntimeSettings::SettingsConst::ShareLinkAndroid));
}

void ShareBtn::Start() {
    if (auto* b = _button.get()) _click = b->onClick.AddListener([this] { OnClick(); });
}

void ShareBtn::OnClick() {
    Track(TrackingPopupAction::Share);
    // What sharing does with the link is the platform's; the link is formed and kept.
    _lastShareLink = UISettingString(RuntimeSettings::SettingsConst::ShareLinkAndroid);
    engine::Log::Info("Share link: " + _lastShareLink);
}

// Terms.

void TermsAndConditionsBtn::Start() {
    if (auto* b = _btn.get()) _click = b->onClick.AddListener([this] { OnClick(); });
}

void TermsAndConditionsBtn::OnClick() {
    // Each click restarts the delay, but only one wait runs: clicks at 0 and 0.2 seconds open the
    // link once, at about 0.5.
    _timeout = kDelay;
    if (!_waiting.IsRunning()) _waiting = engine::Routines::Start(this, Wait());
}

engine::Routine TermsAndConditionsBtn::Wait() {
    // Counted on real time: the menu works the same while the game is paused.
    while (_timeout > 0.0f) {
        co_await engine::NextFrame();
        _timeout -= engine::Time::unscaledDeltaTime();
    }
    // The link is read after the wait, so it is the setting's value at the moment of opening.
    OpenLink(UISettingString(RuntimeSettings::SettingsConst::TermsAndConditionsLink));
}

}  // namespace UI::SettingsMenu
