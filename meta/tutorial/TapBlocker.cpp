/*
 * Shows and hides the catcher and keeps at most one click action connected through it.
 */
#include "meta/tutorial/TapBlocker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Tutorial {

void TapBlocker::Activate(std::function<void()> specificOnClickAction) {
    // The previous action is dropped first, so a second Activate replaces it instead of adding to
    // it.
    ResetToInitial();
    gameObject()->SetActive(true);
    if (specificOnClickAction)
        if (engine::Button* b = _btn.get())
            _specificOnClickAction = b->onClick.AddListener(std::move(specificOnClickAction));
}

void TapBlocker::Deactivate() {
    gameObject()->SetActive(false);
    ResetToInitial();
}

void TapBlocker::ResetToInitial() {
    _specificOnClickAction.Disconnect();
    _specificOnClickAction = engine::Connection();
}

// Also false while a parent object is inactive.
bool TapBlocker::IsBlocking() const {
    return gameObject()->activeInHierarchy();
}

}  // namespace Tutorial
