#pragma once
// A short notice that fades in after a delay, stays, and fades out again (the level start and the
// failure notices). Init starts one cycle; an Init during a cycle does not restart it.
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
#include "framework/Subscription.h"

namespace engine {
class CanvasGroup;
}

namespace UI::Game {

class TimedNotice : public engine::Component {
public:
    float _delayShowDuration = 0.25f;
    float _showDuration = 0.25f;
    float _hideDuration = 0.25f;
    float _delayHideDuration = 0.25f;
    float _lifeTime = 1.0f;

    void SetCanvasGroup(engine::CanvasGroup* group);
    engine::CanvasGroup* Group() const { return _canvasGroup.get(); }
    // Starts a cycle driven by per-frame updates.
    void StartCycle();
    void Show();
    void Hide();
    bool IsShowingInternal() const { return _isShowingInternal; }
    bool IsCycleRunning() const { return _running; }

    void Awake() override;
    void Update() override;

protected:
    virtual void OnShowStart();
    virtual void OnHideComplete();
    void FadeIn();
    void FadeOut();
    void KillSequences();
    void StopUpdates() { _running = false; }

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::TweenHandle _showSeq;
    engine::TweenHandle _hideSeq;
    bool _isShowingInternal = false;
    bool _running = false;
    float _timer = 0.0f;
    SignalsFramework::Subscription _mainMenuClick;
};

// The "Ready?" notice at the start of a level.
class LevelStartPopUp : public TimedNotice {
public:
    void Init() { StartCycle(); }
    // Fades out now: the player has done what it asks (or left the level).
    void Dismiss();
    void Awake() override;
};

// "Missed!" or "Time's up!" before a continue offer.
class LevelFailedPopUp : public TimedNotice {
public:
    const char* _missedKey = "missed";
    const char* _timeKey = "timeIsUp";

    void SetTexts(engine::Component* reasonText, engine::Component* shadowText);
    void Init(bool isMissed);
    bool IsShowing() const { return _isShowing; }
    void SetIsShowing(bool value) { _isShowing = value; }

    void Awake() override;

protected:
    void OnShowStart() override;
    void OnHideComplete() override;

private:
    engine::Ref<engine::Component> _reasonText;
    engine::Ref<engine::Component> _shadowText;
    bool _isShowing = false;
};

}  // namespace UI::Game
