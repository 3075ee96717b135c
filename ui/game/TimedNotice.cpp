/*
 * Runs a timed fade-in, hold and fade-out on a canvas group, with two popups built on it.
 * StartCycle only raises a flag; Update then starts the fade-in, counts one timer down and starts
 * the fade-out, while tween sequences change the alpha and call the OnShowStart and OnHideComplete
 * hooks. _running, _isShowingInternal and _timer are shared by these paths, so code that cuts a
 * cycle short has to reset them together. A main menu click ends either popup early: the start
 * notice fades, the failure notice vanishes at once.
 */
#include "ui/game/TimedNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "localization/Locale.h"
#include "ui/GameUIManager.h"

namespace UI::Game {

void TimedNotice::SetCanvasGroup(engine::CanvasGroup* group) {
    _canvasGroup = group;
    if (group) {
        group->SetAlpha(0.0f);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
}

void TimedNotice::Awake() {
    if (!_canvasGroup.get()) SetCanvasGroup(gameObject()->GetComponent<engine::CanvasGroup>());
}

void TimedNotice::StartCycle() {
    _running = true;
}

void TimedNotice::Update() {
    if (!_running) return;
    // A cycle begins when the flag is down and the timer is spent. With the default durations the
    // timer becomes 1.0 + 0.25 + 0.25 = 1.5 seconds, so _lifeTime counts from full opacity.
    if (!_isShowingInternal && _timer <= 0.0f) {
        _isShowingInternal = true;
        _timer = _lifeTime + _delayShowDuration + _showDuration;
        FadeIn();
        return;
    }
    if (_timer > 0.0f) {
        _timer -= engine::Time::deltaTime();
        if (_timer > 0.0f) return;
    }
    _isShowingInternal = false;
    _timer = 0.0f;
    FadeOut();
    // One pass per StartCycle. The fade-out runs on without Update, by default for 0.25 s of delay
    // and 0.25 s of fading.
    _running = false;
}

void TimedNotice::KillSequences() {
    _showSeq.Kill();
    _hideSeq.Kill();
}

void TimedNotice::FadeIn() {
    // Both sequences write the same alpha, so the old ones go first; a new cycle can thus take
    // over during a fade-out.
    KillSequences();
    engine::CanvasGroup* group = _canvasGroup.get();
    if (!group) return;
    engine::Ref<TimedNotice> self = this;
    engine::Ref<engine::CanvasGroup> g = group;
    _showSeq = engine::Tweens::Sequence()
                   .AppendInterval(_delayShowDuration)
                   .AppendCallback([self] {
                       if (TimedNotice* n = self.get()) n->OnShowStart();
                   })
                   .Append(engine::Tweens::To([g] { return g.get() ? g->alpha() : 0.0f; },
                                              [g](float a) {
                                                  if (auto* c = g.get()) c->SetAlpha(a);
                                              },
                                              1.0f, _showDuration)
                               .SetTarget(this));
}

void TimedNotice::FadeOut() {
    KillSequences();
    engine::CanvasGroup* group = _canvasGroup.get();
    if (!group) return;
    engine::Ref<TimedNotice> self = this;
    engine::Ref<engine::CanvasGroup> g = group;
    _hideSeq = engine::Tweens::Sequence()
                   .AppendInterval(_delayHideDuration)
                   .Append(engine::Tweens::To([g] { return g.get() ? g->alpha() : 0.0f; },
                                              [g](float a) {
                                                  if (auto* c = g.get()) c->SetAlpha(a);
                                              },
                                              0.0f, _hideDuration)
                               .SetTarget(this))
                   .OnComplete([self] {
                       if (TimedNotice* n = self.get()) n->OnHideComplete();
                   });
}

// Leaves _running alone, so outside a cycle nothing counts the timer down and the notice stays
// until Hide.
void TimedNotice::Show() {
    _isShowingInternal = true;
    _timer = _lifeTime + _delayShowDuration + _showDuration;
    FadeIn();
}

void TimedNotice::Hide() {
    _isShowingInternal = false;
    FadeOut();
}

void TimedNotice::OnShowStart() {
    if (engine::CanvasGroup* g = _canvasGroup.get()) {
        g->SetInteractable(true);
        g->SetBlocksRaycasts(true);
    }
}

void TimedNotice::OnHideComplete() {
    if (engine::CanvasGroup* g = _canvasGroup.get()) {
        g->SetInteractable(false);
        g->SetBlocksRaycasts(false);
    }
}

void LevelStartPopUp::Dismiss() {
    // Without this check a click during the fade-out would restart it from its delay.
    if (!_running && !_isShowingInternal) return;
    _isShowingInternal = false;
    // A leftover positive timer would make the next cycle skip its fade-in.
    _timer = 0.0f;
    FadeOut();
    StopUpdates();
}

void LevelStartPopUp::Awake() {
    TimedNotice::Awake();
    _mainMenuClick = UI::GameUIManager::MainMenuClick().Subscribe([this] { Dismiss(); });
    _mainMenuClick.AddTo(this);
}

void LevelFailedPopUp::SetTexts(engine::Component* reasonText, engine::Component* shadowText) {
    _reasonText = reasonText;
    _shadowText = shadowText;
}

void LevelFailedPopUp::Init(bool isMissed) {
    const std::string text = Localization::Locale::GetLocal(isMissed ? _missedKey : _timeKey);
    if (auto* t = dynamic_cast<engine::Text*>(_reasonText.get())) t->SetText(text);
    if (auto* t = dynamic_cast<engine::Text*>(_shadowText.get())) t->SetText(text);
    StartCycle();
}

void LevelFailedPopUp::Awake() {
    TimedNotice::Awake();
    _mainMenuClick = UI::GameUIManager::MainMenuClick().Subscribe([this] {
        // The sequences go before the alpha is set, or a running fade could write over it.
        KillSequences();
        StopUpdates();
        _isShowingInternal = false;
        _timer = 0.0f;
        if (engine::CanvasGroup* g = _canvasGroup.get()) g->SetAlpha(0.0f);
        OnHideComplete();
    });
    _mainMenuClick.AddTo(this);
}

void LevelFailedPopUp::OnShowStart() {
    TimedNotice::OnShowStart();
    // Set only after the show delay and cleared once the fade-out is done, so it trails
    // _isShowingInternal at both ends.
    _isShowing = true;
}

void LevelFailedPopUp::OnHideComplete() {
    TimedNotice::OnHideComplete();
    _isShowing = false;
}

}  // namespace UI::Game
