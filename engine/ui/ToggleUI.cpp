/*
 * Holds an on/off state, keeps it in line with the group and shows it through the check mark's
 * alpha. Clicks and submits pass through InternalToggle to Set, which settles the state with the
 * group first, then updates the check mark, then raises the events. Listeners therefore see the
 * final state.
 */
#include "engine/ui/ToggleUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroupUI.h"
#include "engine/ui/UITweens.h"

namespace engine {

void ToggleUI::Awake() {
    // Registers with the group already stored; as old and new are the same, no other member is
    // switched off.
    SetToggleGroup(_group.get(), false);
    if (!_isOn && ToggleCheckmarkObject && _graphic) _graphic->gameObject()->SetActive(false);
}

void ToggleUI::OnEnable() {
    Selectable::OnEnable();
    PlayEffect(true);
}

void ToggleUI::OnDestroy() {
    if (ToggleGroupUI* g = _group.get()) g->UnregisterToggle(this);
}

void ToggleUI::SetGraphic(engine::Graphic* g) {
    _graphic = g;
    PlayEffect(true);
    if (ToggleCheckmarkObject && g) g->gameObject()->SetActive(_isOn);
}

void ToggleUI::SetGroup(ToggleGroupUI* group) {
    SetToggleGroup(group, true);
    PlayEffect(true);
}

void ToggleUI::SetToggleGroup(ToggleGroupUI* newGroup, bool setMemberValue) {
    ToggleGroupUI* old = _group.get();
    if (old && old != newGroup) old->UnregisterToggle(this);
    if (setMemberValue) _group = newGroup;
    // Must come before NotifyToggleOn, which refuses a toggle that is not yet a member.
    if (newGroup) newGroup->RegisterToggle(this);
    if (newGroup && newGroup != old && _isOn && isActiveAndEnabled()) newGroup->NotifyToggleOn(this);
}

void ToggleUI::Set(bool value, bool sendCallback) {
    _isOn = value;
    if (ToggleGroupUI* g = _group.get(); g && isActiveAndEnabled()) {
        // AnyTogglesOn already sees this toggle as off. If it was the only one on and the group
        // forbids switching off, it is turned back on.
        if (_isOn || (!g->AnyTogglesOn() && !g->AllowSwitchOff())) {
            _isOn = true;
            g->NotifyToggleOn(this);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (ToggleCheckmarkObject && _graphic) _graphic->gameObject()->SetActive(_isOn);
    if (sendCallback) {
        // A ValueChanged listener may destroy this toggle, so the reference is checked before the
        // second event. The local state gives both events the same value even if a listener calls
        // Set.
        Ref<ToggleUI> self(this);
        bool state = _isOn;
        ValueChanged.Invoke(state);
        if (self) OnValueChanged.Invoke(state);
    }
}

void ToggleUI::PlayEffect(bool instant) {
    engine::Graphic* g = _graphic.get();
    if (!g) return;
    // Stops a running fade first, or it would keep writing its own alpha over the new one.
    _fade.Kill();
    float alpha = _isOn ? 1.0f : 0.0f;
    if (instant) {
        Color c = g->color();
        c.a = alpha;
        g->SetColor(c);
        return;
    }
    _fade = UITweens::FadeAlpha(g, alpha, kFadeDuration).SetEase(Ease::Linear).SetUpdate(true);
}

void ToggleUI::InternalToggle() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void ToggleUI::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    InternalToggle();
}

void ToggleUI::OnSubmit(BaseEventData&) {
    InternalToggle();
}

}  // namespace engine
