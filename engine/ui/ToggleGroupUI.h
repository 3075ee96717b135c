#pragma once
// Makes its toggles exclusive: switching one on switches the others off. Without allowSwitchOff one
// of them always stays on.
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class ToggleUI;

class ToggleGroupUI : public UIBehaviour {
public:
    std::string TypeName() const override { return "ToggleGroupUI"; }

    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool v) { _allowSwitchOff = v; }

    void RegisterToggle(ToggleUI* toggle);
    void UnregisterToggle(ToggleUI* toggle);
    // Switches every other member off with callbacks. A toggle that is not a member is refused with
    // a logged error; nothing changes.
    void NotifyToggleOn(ToggleUI* toggle);
    // False, with a logged error, when the toggle is not a member.
    bool ValidateToggleIsInGroup(ToggleUI* toggle) const;
    bool AnyTogglesOn() const;
    // The members that are on, in joining order.
    std::vector<ToggleUI*> ActiveToggles() const;
    void SetAllTogglesOff();

    size_t toggleCount() const;

private:
    std::vector<Ref<ToggleUI>> _toggles;
    bool _allowSwitchOff = false;
};

}  // namespace engine
