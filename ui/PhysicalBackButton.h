#pragma once
// The back key's action for the whole application: one slot, whoever shows a screen on top writes
// it, and the last writer wins. The component on "[PhysicalBackButtonController]" runs the slot when
// the back key (Escape in the window) goes down.
#include <functional>

#include "engine/core/Component.h"

namespace UI {

class PhysicalBackButton : public engine::Component {
public:
    static void SetBackButtonCallback(std::function<void()> action);
    static void ResetBackButtonCallback();
    static bool HasCallback();
    // What the back key does: runs the slot's action, if any.
    static void Press();
    // Creates the controller object once per runtime (later calls do nothing).
    static void Bootstrap();
    static void OnLoad() { Bootstrap(); }

    void Awake() override;
};

}  // namespace UI
