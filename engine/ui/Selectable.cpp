/*
 * Derives one visual state from the interactable, pressed and selected flags plus the canvas
 * groups above, then tints the target graphic to match. The event handlers change a flag and
 * re-evaluate, climbing the hierarchy for the group answer; the canvas walk calls RefreshState
 * with an answer it already has. Both routes end in UpdateState, which drops an unchanged state
 * unless forced, and then in DoStateTransition, which applies the tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool v) {
    if (_interactable == v) return;
    _interactable = v;
    // Clears the selection only when this object holds it, so switching one control off leaves
    // another's selection alone.
    if (!v && IsAlive(gameObject()) && EventSystem::current().currentSelectedGameObject() == gameObject())
        EventSystem::current().SetSelectedGameObject(nullptr);
    EvaluateAndTransition();
}

// Climbs from this object to the root and stops at the first enabled group that forbids
// interaction. ignoreParentGroups ends the climb only after the object's remaining components were
// checked, so a second group beside it can still refuse.
bool Selectable::GroupsAllowInteraction() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        bool stop = false;
        for (auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || g->IsDestroyed() || !g->enabled()) continue;
            if (!g->interactable()) return false;
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) break;
    }
    return true;
}

bool Selectable::IsInteractable() const {
    return _interactable && GroupsAllowInteraction();
}

void Selectable::SetTransition(Transition t) {
    _transition = t;
    // Forced, because the state is usually the same and only its look has changed.
    UpdateState(GroupsAllowInteraction(), true);
}

void Selectable::SetColors(const ColorBlock& c) {
    _colors = c;
    UpdateState(GroupsAllowInteraction(), true);
}

Graphic* Selectable::targetGraphic() const {
    if (!_targetSet && !_targetGraphic && gameObject())
        _targetGraphic = gameObject()->GetComponent<Graphic>();
    return _targetGraphic.get();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    // The old graphic gets its white tint back here, as later transitions no longer reach it.
    if (Graphic* old = targetGraphic(); old && old != g) old->SetTintColor(Color::white());
    _targetGraphic = g;
    // From now on a null target stays null; targetGraphic stops looking for one on the same
    // object.
    _targetSet = true;
    UpdateState(GroupsAllowInteraction(), true);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable()) EventSystem::current().SetSelectedGameObject(gameObject());
    // Recorded even when not interactable: Disabled outranks Pressed in UpdateState, so the press
    // shows only if the control becomes interactable while held.
    _pointerDown = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    _pointerDown = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&) {
    _selected = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
    _selected = false;
    EvaluateAndTransition();
}

void Selectable::OnEnable() {
    EvaluateAndTransition();
}

// Goes straight to Normal without asking the flags or groups, so the graphic isn't left with a
// pressed or disabled tint.
void Selectable::OnDisable() {
    _pointerDown = false;
    _selected = false;
    DoStateTransition(SelectionState::Normal);
}

void Selectable::RefreshState(bool groupsAllowInteraction) {
    UpdateState(groupsAllowInteraction, false);
}

void Selectable::UpdateState(bool groupsAllowInteraction, bool force) {
    SelectionState s = SelectionState::Normal;
    // The order is the priority: a control that is both selected and held shows Pressed, and
    // Disabled beats both.
    if (!_interactable || !groupsAllowInteraction)
        s = SelectionState::Disabled;
    else if (_pointerDown)
        s = SelectionState::Pressed;
    else if (_selected)
        s = SelectionState::Selected;
    if (s == _state && !force) return;
    _state = s;
    DoStateTransition(s);
}

void Selectable::DoStateTransition(SelectionState state) {
    // Stored here as well, since OnDisable comes in without passing through UpdateState.
    _state = state;
    Graphic* g = targetGraphic();
    if (!IsAlive(g)) return;
    if (_transition != Transition::ColorTint) {
        // White removes a tint left from when the transition was still ColorTint.
        g->SetTintColor(Color::white());
        return;
    }
    Color c = _colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            c = _colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = _colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = _colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = _colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = _colors.disabledColor;
            break;
    }
    g->SetTintColor(c * _colors.colorMultiplier);
}

}  // namespace engine
