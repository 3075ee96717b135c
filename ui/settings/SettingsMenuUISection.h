#pragma once
// The settings overlay of the main menu: the sound, music and vibration switches, a slot for the
// language drop-down, the achievements, rate-us and share buttons and the terms link. It fades in
// over the menu with the back key set to close it, and fades out with the back key set to quit.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "framework/Subscription.h"
#include "ui/OverlaySection.h"

namespace engine {
class Button;
class CanvasGroup;
class Dropdown;
class GameObject;
class Text;
class ToggleUI;
class Transform;
}  // namespace engine

namespace UI {
class Bounce;
}

namespace UI::SettingsMenu {

class SettingsMenuUISection : public OverlaySection {
public:
    static SettingsMenuUISection* Instance();

    // A line of text under the buttons for what a button could not do (no sign-in, no browser).
    engine::Ref<engine::Text> _notice;
    // Builds a drop-down row in the panel's free slot and returns it (set by the layout).
    std::function<engine::Dropdown*(std::string_view name, std::string_view label)> _addDropdownRow;

    void OnCloseBtn() override;
    // A drop-down row (the language) in the panel's free slot; null when the slot is taken or the
    // layout has none.
    engine::Dropdown* AddDropdownRow(std::string_view name, std::string_view label);
    void ShowNotice(const std::string& text);

    void Awake() override;
    void OnDestroy() override;

protected:
    void OnShown() override;

private:
    engine::RoutineHandle _noticeRoutine;
    bool _slotUsed = false;
};

// One of the menu's switches: a toggle with an icon for each state, kept in step with a stored
// setting in both directions. It acts on the toggle's click only.
class SwitchBtn : public engine::Component {
public:
    engine::Ref<engine::ToggleUI> _toggle;
    engine::Ref<engine::GameObject> _iconOn;
    engine::Ref<engine::GameObject> _iconOff;

    // Shows the stored state (without storing it again).
    void SetState();
    bool IsOn() const;

    void Start() override;

protected:
    virtual bool StoredOn() const = 0;
    virtual void Store(bool on) = 0;
    void ShowIcons(bool on);

private:
    engine::ScopedConnection _changed;
};

// Sound on and off: the profile's "MuteSound", which the sound manager follows.
class SoundBtn : public SwitchBtn {
public:
    void ToggleState(bool muteSound);
    void EnableSoundOnBtn();
    void EnableSoundOffBtn();
    void Start() override;

protected:
    bool StoredOn() const override;
    void Store(bool on) override;
};

// Music on and off (the preferences' "MuteMusic").
class MusicBtn : public SwitchBtn {
protected:
    bool StoredOn() const override;
    void Store(bool on) override;
};

// Vibration on and off: the profile's vibration setting, which the haptics read.
class VibrationBtn : public SwitchBtn {
protected:
    bool StoredOn() const override;
    void Store(bool on) override;
};

// The platform's achievements screen, signing in first when needed. Pressable only while online.
class AchievementsBtn : public engine::Component {
public:
    engine::Ref<engine::Button> _button;

    // Opens the platform's achievements screen (the platform sets it; none on the desktop).
    static void SetAchievementsScreen(std::function<void()> open);

    void OnBtnClick();
    void OnAchievements();
    void DiscardSubscriptions();

    void Start() override;
    void OnDestroy() override;

private:
    SignalsFramework::Subscription _onLoginSuccess, _onLoginFailure, _connection;
    engine::ScopedConnection _click;
};

// Opens the game's store page for a rating.
class RateUsBtn : public engine::Component {
public:
    engine::Ref<engine::Button> _button;
    void OnClick();
    void Start() override;

private:
    engine::ScopedConnection _click;
};

// Shares the game's link; the press bounces.
class ShareBtn : public engine::Component {
public:
    engine::Ref<engine::Button> _button;
    engine::Ref<Bounce> _bounce;
    bool _hasBounce = true;
    void OnClick();
    const std::string& LastShareLink() const { return _lastShareLink; }
    void Start() override;

private:
    engine::ScopedConnection _click;
    std::string _lastShareLink;
};

// Opens the terms and conditions ("termsAndConditionsLink") a moment after the click, so the
// press shows first; switching the button off in between cancels it.
class TermsAndConditionsBtn : public engine::Component {
public:
    static constexpr float kDelay = 0.3f;
    engine::Ref<engine::Button> _btn;
    float _timeout = 0.0f;
    void OnClick();
    bool IsWaiting() const { return _waiting.IsRunning(); }
    void Start() override;

private:
    engine::Routine Wait();
    engine::RoutineHandle _waiting;
    engine::ScopedConnection _click;
};

// The remote interface settings' text for `key`, or empty before they are published.
std::string UISettingString(const char* key);

}  // namespace UI::SettingsMenu
