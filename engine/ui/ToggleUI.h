#pragma once
// The game's on/off switch. Its check mark fades in and out (unscaled, 0.1 s) or switches at once;
// in a group, at most one member is on, and exactly one when the group does not allow switching
// off. A click or a submit flips it while it is active and interactable.
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class ToggleGroupUI;

enum class ToggleTransition : uint8_t { None = 0, Fade = 1 };

class ToggleUI : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    using ToggleEvent = UIEvent<bool>;
    static constexpr float kFadeDuration = 0.1f;

    std::string TypeName() const override { return "ToggleUI"; }

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    // Raised on every Set with callbacks, also when the state did not change: ValueChanged first.
    ToggleEvent OnValueChanged;
    ToggleEvent ValueChanged;
    // Shows or hides the check mark's object together with the state.
    bool ToggleCheckmarkObject = false;

    // The check mark.
    engine::Graphic* Graphic() const { return _graphic.get(); }
    void SetGraphic(engine::Graphic* g);

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void Set(bool value, bool sendCallback);

    ToggleGroupUI* Group() const { return _group.get(); }
    // Joins the group (leaving the old one) and shows the state at once.
    void SetGroup(ToggleGroupUI* group);
    void SetToggleGroup(ToggleGroupUI* newGroup, bool setMemberValue);

    void PlayEffect(bool instant);
    void InternalToggle();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Ref<engine::Graphic> _graphic;
    Ref<ToggleGroupUI> _group;
    bool _isOn = false;
    TweenHandle _fade;
};

}  // namespace engine
