/*
 * Shows the player's final weekly position and its reward once the menu is free. Each update reads
 * the position from the profile; a new positive value sets the pending flag, which also registers
 * the late update. The late update waits until nothing holds the menu, fills the texts, fades the
 * popup in, clears the stored value and plays a burst. Closing fades the popup out and then
 * switches its objects off. The records panel follows Show and Hide with its own sideways tween.
 */
#include "ui/weekly/WeeklyLeagueUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "framework/UpdateManager.h"
#include "localization/Locale.h"
#include "profile/PlayerProfile.h"
#include "services/Analytics.h"
#include "services/Settings.h"
#include "services/SettingsConst.h"
#include "services/SettingsRemoteAdapter.h"
#include "ui/reward/UIBurst.h"

namespace UI::WeeklyLeague {

using RuntimeSettings::SettingsConst;

namespace {

void TrackAction(Integration::TrackingPopupAction action) {
    Integration::Analytics::TrackPopup({Integration::TrackingPopupName::WeeklyComplete, action,
                                        Integration::TrackingPopupPlacement::MenuScreen});
}

// Fading in makes the group take input at once; fading out leaves it active until the tween
// completes. `after` belongs to a completed fade out: it is not run for a fade in or a missing
// group.
engine::TweenHandle FadeGroup(engine::CanvasGroup* group, bool in, float duration, engine::Component* owner,
                              std::function<void()> after = {}) {
    if (!group) return {};
    if (in) {
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
        return engine::UITweens::Fade(group, 1.0f, duration).SetUpdate(true).SetTarget(owner);
    }
    engine::Ref<engine::CanvasGroup> g = group;
    return engine::UITweens::Fade(group, 0.0f, duration)
        .SetUpdate(true)
        .SetTarget(owner)
        .OnComplete([g, after = std::move(after)] {
            if (auto* c = g.get()) {
                c->SetInteractable(false);
                c->SetBlocksRaycasts(false);
            }
            if (after) after();
        });
}

void Hidden(engine::CanvasGroup* group) {
    if (!group) return;
    group->SetAlpha(0.0f);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
}

}  // namespace

void WeeklyLeagueUI::Awake() {
    // Sets the starting state, since the subscription below reports changes. Without a manager the
    // field keeps MainMenu.
    if (GameUIManager* ui = GameUIManager::Instance()) _currentState = ui->CurrentState();
    _stateSub =
        GameUIManager::StateChanged().Subscribe([this](const GameUIManager::State& s) { _currentState = s; });
    _stateSub.AddTo(this);
}

// Call it once per popup: each call adds its listeners again, so a second one would handle a click
// twice.
void WeeklyLeagueUI::Bind() {
    Hidden(_canvasGroup.get());
    Hidden(_shadowBGCanvasGroup.get());
    engine::Ref<WeeklyLeagueUI> self = this;
    if (engine::Button* close = _closeBtn.get())
        close->onClick.AddListener([self] {
            if (auto* p = self.get()) p->OnCloseBtn();
        });
    if (engine::Button* share = _shareBtn.get())
        share->onClick.AddListener([self] {
            if (auto* p = self.get()) p->OnShareBtn();
        });
}

void WeeklyLeagueUI::Start() {
    _settings = RuntimeSettings::Settings::GameSettings();
    // Built shown, so that everything in it is awake; hidden from here on.
    if (!_showing) SetObjectsActive(false);
}

// Switches the two branches and not the component's own object, which in the built layout is their
// parent, so polling goes on while the popup is hidden.
void WeeklyLeagueUI::SetObjectsActive(bool active) {
    if (engine::GameObject* root = _root.get()) root->SetActive(active);
    if (engine::GameObject* shadow = _shadowBG.get()) shadow->SetActive(active);
}

void WeeklyLeagueUI::OnEnable() {
    if (!_updating) UpdateSystem::UpdateManager::StartUpdate(this);
    _updating = true;
    // A wait that OnDisable interrupted goes on here. SetPending would not restart it, because the
    // flag is still true.
    if (_pending) UpdateSystem::UpdateManager::StartLateUpdate(this);
}

void WeeklyLeagueUI::OnDisable() {
    UpdateSystem::UpdateManager::StopUpdate(this);
    UpdateSystem::UpdateManager::StopLateUpdate(this);
    _updating = false;
}

void WeeklyLeagueUI::OnDestroy() {
    OnDisable();
}

void WeeklyLeagueUI::SetPending(bool pending) {
    if (pending == _pending) return;
    _pending = pending;
    if (pending)
        UpdateSystem::UpdateManager::StartLateUpdate(this);
    else
        UpdateSystem::UpdateManager::StopLateUpdate(this);
}

void WeeklyLeagueUI::OnSystemUpdate(float) {
    _prevPos = _position;
    _position = PlayerControl::PlayerProfile::GetLongValue(kLastWeeklyPosition);
    // _position starts at 0, so a value already stored at startup counts as new. A change from 5
    // to 8 during the wait leaves the flag set, and 8 is shown.
    if (_position >= 1 && _position != _prevPos) SetPending(true);
}

// A callback that is not set counts as not busy.
bool WeeklyLeagueUI::MenuIsBusy() const {
    if (_tutorialRunning && _tutorialRunning()) return true;
    if (_dailyBonusVisible && _dailyBonusVisible()) return true;
    // The move into a level runs while the state is still the menu's.
    if (GameUIManager* ui = GameUIManager::Instance(); ui && ui->IsTransitionRunning()) return true;
    return _currentState != GameUIManager::State::MainMenu;
}

void WeeklyLeagueUI::OnSystemLateUpdate(float) {
    if (!_pending || MenuIsBusy()) return;
    // Taken back while it waited: nothing to show.
    if (_position < 1) {
        SetPending(false);
        return;
    }
    Init(_position);
    Show();
    // Cleared so that the same result is not shown again after a restart, and so that an equal
    // position next time, read as 5, 0, 5, is seen as a change.
    PlayerControl::PlayerProfile::SetLongValue(kLastWeeklyPosition, 0, true);
    PlayEffect();
    SetPending(false);
}

// Reuses the first burst that is not playing and makes another when none is free, so an effect
// still running is not cut short.
void WeeklyLeagueUI::PlayEffect() {
    UIBurst* burst = nullptr;
    for (auto& e : _effects)
        if (UIBurst* b = e.get(); b && !b->IsPlaying()) {
            burst = b;
            break;
        }
    if (!burst && _visualEffect) {
        burst = _visualEffect();
        if (burst) _effects.emplace_back(burst);
    }
    if (!burst) return;
    burst->gameObject()->SetActive(true);
    burst->Play();
}

void WeeklyLeagueUI::Init(std::int64_t position) {
    CalculateReward(position);
    SetHeaderText();
    SetPositionText(position);
    SetRewardText();
    if (RecordsPanel* records = _records.get())
        records->Init(PlayerControl::PlayerProfile::GetLongValue("Points"),
                      PlayerControl::PlayerProfile::GetLongValue("PointsWeekly"));
}

// Positions 1, 2 and 3 have their own reward; 4 to 100 share one, and 101 and up another. So 100
// reads the hundred key and 101 the rest key. Zero, a negative position or missing settings give
// 0.
void WeeklyLeagueUI::CalculateReward(std::int64_t lastWeeklyPosition) {
    if (!_settings) _settings = RuntimeSettings::Settings::GameSettings();
    const char* key = nullptr;
    if (lastWeeklyPosition == 1)
        key = SettingsConst::WeeklyRewardFirst;
    else if (lastWeeklyPosition == 2)
        key = SettingsConst::WeeklyRewardSecond;
    else if (lastWeeklyPosition == 3)
        key = SettingsConst::WeeklyRewardThird;
    else if (lastWeeklyPosition >= 4 && lastWeeklyPosition <= 100)
        key = SettingsConst::WeeklyRewardHundred;
    else if (lastWeeklyPosition > 100)
        key = SettingsConst::WeeklyRewardRest;
    _reward = key && _settings ? _settings->GetLong(key) : 0;
}

void WeeklyLeagueUI::SetHeaderText() {
    if (engine::Text* t = _headerText.get()) t->SetText(Localization::Locale::GetLocal("weekly"));
}

void WeeklyLeagueUI::SetPositionText(std::int64_t position) {
    if (engine::Text* t = _positionText.get()) t->SetText(std::to_string(position));
}

void WeeklyLeagueUI::SetRewardText() {
    if (engine::Text* t = _rewardText.get()) t->SetText(std::to_string(_reward));
}

void WeeklyLeagueUI::Show() {
    _showing = true;
    SetObjectsActive(true);
    // Both old fades end first, or a fade out still running would pull the alpha against the new
    // one.
    _fade.Kill();
    _shadowFade.Kill();
    _fade = FadeGroup(_canvasGroup.get(), true, _fadeDuration, this);
    _shadowFade = FadeGroup(_shadowBGCanvasGroup.get(), true, _fadeDuration, this);
    if (RecordsPanel* records = _records.get()) records->Show();
}

void WeeklyLeagueUI::Hide() {
    _showing = false;
    _fade.Kill();
    _shadowFade.Kill();
    // Switched off once faded.
    engine::Ref<WeeklyLeagueUI> self = this;
    _fade = FadeGroup(_canvasGroup.get(), false, _fadeDuration, this, [self] {
        // If the popup was opened again meanwhile, _showing is true and the objects stay on.
        if (WeeklyLeagueUI* p = self.get(); p && !p->_showing) p->SetObjectsActive(false);
    });
    _shadowFade = FadeGroup(_shadowBGCanvasGroup.get(), false, _fadeDuration, this);
    if (RecordsPanel* records = _records.get()) records->Hide();
}

void WeeklyLeagueUI::OnCloseBtn() {
    // The group still takes input during the fade out, so a second press is ignored and not
    // tracked twice.
    if (!_showing) return;
    TrackAction(Integration::TrackingPopupAction::Close);
    Hide();
}

std::string WeeklyLeagueUI::OnShareBtn() {
    auto* settings = RuntimeSettings::Settings::UISettings();
    TrackAction(Integration::TrackingPopupAction::Share);
    return settings ? settings->GetString(SettingsConst::ShareLink) : std::string();
}

// Skips the wait for the menu and leaves the stored position alone.
void WeeklyLeagueUI::Test() {
    Init(1);
    Show();
    PlayEffect();
}

// --- RecordsPanel ---

void RecordsPanel::Init(std::int64_t allTimeScore, std::int64_t weeklyScore) {
    SetAllTimeText(allTimeScore);
    SetWeeklyText(weeklyScore);
}

void RecordsPanel::SetAllTimeText(std::int64_t value) {
    if (engine::Text* t = _allTimeRecordText.get())
        t->SetText(Localization::Locale::Format(_allTimePattern, {std::to_string(value)}));
}

void RecordsPanel::SetWeeklyText(std::int64_t value) {
    if (engine::Text* t = _weeklyRecordText.get())
        t->SetText(Localization::Locale::Format(_weeklyPattern, {std::to_string(value)}));
}

void RecordsPanel::Show() {
    engine::Transform* t = _rt.get();
    if (!t) return;
    _scale.Kill();
    _scale = engine::Tweens::ScaleX(t, 1.0f, _fadeDuration).SetUpdate(true);
}

// With the default times this closes in 0.15 s, before the popup's 0.25 s fade switches the
// objects off.
void RecordsPanel::Hide() {
    engine::Transform* t = _rt.get();
    if (!t) return;
    _scale.Kill();
    _scale = engine::Tweens::ScaleX(t, 0.0f, _fadeDuration).SetUpdate(true);
}

}  // namespace UI::WeeklyLeague
