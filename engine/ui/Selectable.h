#pragma once
// Base of the controls a player presses: an interactable flag (combined with the canvas groups
// above) and a colour transition on a target graphic for the normal, pressed, selected and
// disabled states.
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Graphic;

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition : uint8_t { None = 0, ColorTint };
    enum class SelectionState : uint8_t { Normal = 0, Highlighted, Pressed, Selected, Disabled };
    struct ColorBlock {
        Color normalColor = Color::white();
        Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1.0f);
        Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1.0f);
        Color selectedColor = Color(0.96f, 0.96f, 0.96f, 1.0f);
        Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f;  // kept for the tween layer; the tint switches at once here
    };

    UIKind uiKind() const override { return UIKind::Selectable; }

    bool interactable() const { return _interactable; }
    void SetInteractable(bool v);
    // Own flag and every canvas group above allow interaction.
    bool IsInteractable() const;

    Transition transition() const { return _transition; }
    void SetTransition(Transition t);
    const ColorBlock& colors() const { return _colors; }
    void SetColors(const ColorBlock& c);
    // Defaults to the graphic on the same object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);

    SelectionState currentSelectionState() const { return _state; }
    bool isPointerDown() const { return _pointerDown; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;

    // From the canvas walk, which knows whether the groups above allow interaction.
    void RefreshState(bool groupsAllowInteraction);

protected:
    virtual void DoStateTransition(SelectionState state);
    void EvaluateAndTransition() { RefreshState(GroupsAllowInteraction()); }
    bool GroupsAllowInteraction() const;

private:
    void UpdateState(bool groupsAllowInteraction, bool force);

    bool _interactable = true;
    bool _pointerDown = false;
    bool _selected = false;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    mutable Ref<Graphic> _targetGraphic;
    bool _targetSet = false;
    SelectionState _state = SelectionState::Normal;
};

}  // namespace engine
