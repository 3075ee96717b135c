/*
 * Drives the caption and number of a combo through two tween handles, one for scale, fade and
 * movement and one for the return to the resting colours. SetParts must come before Init, because
 * Init reads the resting colours and position from those parts and the later effects start from or
 * return to them. IncrementCombo picks the show or the bump effect, ChangeComboTimer tints the
 * texts directly, and the finish effect switches the panel's object off when it completes.
 * Callbacks hold a Ref and check it on each call, since the panel may be gone while a tween is
 * still running.
 */
#include "ui/game/ComboPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace UI::Game {

using engine::Color;
using engine::Tweens;

void ComboPanel::SetParts(engine::GameObject* comboRoot, engine::Text* comboText,
                          engine::Text* comboValueText, engine::RectTransform* animatedGroup) {
    _comboRoot = comboRoot;
    _comboText = comboText;
    _comboValueText = comboValueText;
    _comboRt = animatedGroup;
}

// Call while the texts still have their resting look. Whatever colour and position they have now
// is what later effects treat as normal, so a call in mid-effect would store a faded or shifted
// state.
void ComboPanel::Init() {
    if (engine::Text* t = _comboText.get()) _initialComboTextColor = t->color();
    if (engine::Text* t = _comboValueText.get()) _initialComboValueTextColor = t->color();
    if (engine::RectTransform* rt = _comboRt.get()) _initialComboAnchPos = rt->anchoredPosition();
    ResetToInitial();
}

// Needs both the panel's own object active in the hierarchy and the combo root switched on.
// StartCombo alone does not make this true on a panel that ResetToInitial has switched off.
bool ComboPanel::IsShown() const {
    engine::GameObject* root = _comboRoot.get();
    return gameObject()->activeInHierarchy() && root && root->activeSelf();
}

void ComboPanel::Kill() {
    _seq.Kill();
    _colorTween.Kill();
}

void ComboPanel::ResetToInitial() {
    Kill();
    gameObject()->SetActive(false);
}

void ComboPanel::SetTextColors(Color caption, Color value) {
    if (engine::Text* t = _comboText.get()) t->SetColor(caption);
    if (engine::Text* t = _comboValueText.get()) t->SetColor(value);
}

// Prepares the root and clears the number left from the last combo. The panel's own object is
// switched on later, by the show effect of the first increment.
void ComboPanel::StartCombo() {
    if (engine::GameObject* root = _comboRoot.get()) root->SetActive(true);
    if (engine::Text* t = _comboValueText.get()) t->SetText("");
}

// 1 launches the show effect and 2 or more the bump. Zero or a negative number only changes the
// text.
void ComboPanel::IncrementCombo(int comboNumber) {
    if (engine::Text* t = _comboValueText.get()) t->SetText("x" + std::to_string(comboNumber));
    if (comboNumber == 1)
        LaunchShowEffect();
    else if (comboNumber > 1)
        LaunchIncrementEffect();
}

void ComboPanel::LaunchShowEffect() {
    // Stops a finish effect still in flight, which would otherwise go on shrinking, moving and
    // fading the panel being shown.
    Kill();
    gameObject()->SetActive(true);
    if (engine::GameObject* root = _comboRoot.get()) root->SetActive(true);
    engine::RectTransform* rt = _comboRt.get();
    if (!rt) return;
    // The finish effect leaves the scale at 0 and the position shifted, so both are put back
    // before the pop.
    rt->transform()->SetLocalScale(engine::Vector3::one());
    Color caption = _initialComboTextColor, value = _initialComboValueTextColor;
    caption.a = 0.0f;
    value.a = 0.0f;
    SetTextColors(caption, value);
    rt->SetAnchoredPosition(_initialComboAnchPos);
    const auto& p = _comboPanelEffectParameters;
    engine::Ref<ComboPanel> self = this;
    auto fade = Tweens::Value(0.0f, 1.0f, p.IncrementEffectScaleUpDuration, [self](float a) {
                    if (ComboPanel* c = self.get()) {
                        Color cc = c->_initialComboTextColor, vc = c->_initialComboValueTextColor;
                        // Scales the resting alpha instead of replacing it: a resting alpha of 0.8
                        // at a = 0.5 gives 0.4, and the fade ends at 0.8, not 1.
                        cc.a *= a;
                        vc.a *= a;
                        c->SetTextColors(cc, vc);
                    }
                }).SetTarget(this);
    // The fade is joined to the scale-up, so the text is fully visible by the time the scale
    // begins to settle back to 1.
    _seq = Tweens::Sequence()
               .Append(Tweens::Scale(rt->transform(), p.IncrementEffectTargetScale,
                                     p.IncrementEffectScaleUpDuration))
               .Join(fade)
               .Append(Tweens::Scale(rt->transform(), 1.0f, p.IncrementEffectScaleDownDuration));
}

void ComboPanel::LaunchIncrementEffect() {
    engine::RectTransform* rt = _comboRt.get();
    if (!rt) return;
    // Only the sequence is replaced, so a colour return in progress keeps running. The scale is
    // not reset, and a bump that interrupts another grows from the current size.
    _seq.Kill();
    const auto& p = _comboPanelEffectParameters;
    _seq = Tweens::Sequence()
               .Append(Tweens::Scale(rt->transform(), p.IncrementEffectTargetScale,
                                     p.IncrementEffectScaleUpDuration))
               .Append(Tweens::Scale(rt->transform(), 1.0f, p.IncrementEffectScaleDownDuration));
}

// Progress 0 gives the resting colours and 1 the target colour; 0.5 is halfway between them. The
// blend starts from the stored colours, not the current ones, so repeated calls do not add up.
void ComboPanel::ChangeComboTimer(float progress) {
    const Color target = _comboPanelEffectParameters.IncrementEffectTargetColor;
    Color caption = Color::Lerp(_initialComboTextColor, target, progress);
    Color value = Color::Lerp(_initialComboValueTextColor, target, progress);
    // The show effect's fade owns the alpha.
    if (engine::Text* t = _comboText.get()) caption.a = t->color().a;
    if (engine::Text* t = _comboValueText.get()) value.a = t->color().a;
    SetTextColors(caption, value);
}

// Brings the tint back to the resting colours from whatever ChangeComboTimer last set. Alpha stays
// at its value from the start of the tween.
void ComboPanel::LaunchFinishTimerEffect() {
    _colorTween.Kill();
    engine::Text* caption = _comboText.get();
    engine::Text* value = _comboValueText.get();
    if (!caption || !value) return;
    const Color fromCaption = caption->color(), fromValue = value->color();
    engine::Ref<ComboPanel> self = this;
    _colorTween = Tweens::Value(0.0f, 1.0f, _comboPanelEffectParameters.FinishComboTimerEffectDuration,
                                [self, fromCaption, fromValue](float t) {
                                    if (ComboPanel* c = self.get()) {
                                        Color cc = Color::Lerp(fromCaption, c->_initialComboTextColor, t);
                                        Color vc = Color::Lerp(fromValue, c->_initialComboValueTextColor, t);
                                        cc.a = fromCaption.a;
                                        vc.a = fromValue.a;
                                        c->SetTextColors(cc, vc);
                                    }
                                })
                      .SetTarget(this);
}

void ComboPanel::FinishCombo() {
    LaunchFinishEffect();
}

// Returns the running sequence so that a caller can follow it. Without an animated group there is
// nothing to play: the panel is switched off at once and the handle is empty.
engine::TweenHandle ComboPanel::LaunchFinishEffect() {
    engine::RectTransform* rt = _comboRt.get();
    if (!rt) {
        gameObject()->SetActive(false);
        return {};
    }
    Kill();
    const auto& p = _comboPanelEffectParameters;
    engine::Text* caption = _comboText.get();
    engine::Text* value = _comboValueText.get();
    // White stands in for a missing text; SetTextColors skips that text anyway.
    const Color fromCaption = caption ? caption->color() : Color::white();
    const Color fromValue = value ? value->color() : Color::white();
    engine::Ref<ComboPanel> self = this;
    engine::Ref<engine::RectTransform> rect = rt;
    const engine::Vector2 from = rt->anchoredPosition();
    // The end point is measured from the resting position, not the current one, so the flight ends
    // in the same place wherever it starts. With a rest of (0, 10) and a shift of (0, 40) it ends
    // at (0, 50).
    const engine::Vector2 to = _initialComboAnchPos + p.FinishEffectShift;
    auto fly = Tweens::Value(0.0f, 1.0f, p.FinishEffectDuration,
                             [self, rect, from, to, fromCaption, fromValue](float t) {
                                 ComboPanel* c = self.get();
                                 if (!c) return;
                                 Color cc = fromCaption, vc = fromValue;
                                 cc.a *= 1.0f - t;
                                 vc.a *= 1.0f - t;
                                 c->SetTextColors(cc, vc);
                                 if (engine::RectTransform* r = rect.get())
                                     r->SetAnchoredPosition(engine::Vector2::Lerp(from, to, t));
                             })
                   .SetTarget(this);
    // The shrink and the flight share one duration, so the object is switched off only after both
    // have ended.
    _seq = Tweens::Sequence()
               .Append(Tweens::Scale(rt->transform(), 0.0f, p.FinishEffectDuration))
               .Join(fly)
               .OnComplete([self] {
                   if (ComboPanel* c = self.get()) c->gameObject()->SetActive(false);
               });
    return _seq;
}

}  // namespace UI::Game
