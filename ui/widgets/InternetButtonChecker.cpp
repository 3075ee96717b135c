/*
 * While the component is enabled, the button's interactable state follows the connectivity signal;
 * disabling it drops the subscription.
 */
#include "ui/widgets/InternetButtonChecker.h"

#include "engine/ui/Button.h"
#include "framework/Connectivity.h"

namespace UI {

void InternetButtonChecker::OnEnable() {
    if (!_btn) _btn = GetComponent<engine::Button>();
    // Sets the current state at once, since changes made while disabled were not heard.
    Apply(Utility::Connectivity::HasConnection());
    _sub = Utility::Connectivity::ConnectionStateChanged().Subscribe([this](const bool& c) { Apply(c); });
}

void InternetButtonChecker::OnDisable() {
    _sub.Dispose();
}

void InternetButtonChecker::Apply(bool connected) {
    if (auto* b = _btn.get()) b->SetInteractable(connected);
}

}  // namespace UI
