/*
 * Switches multi-touch off through the current event system on Awake.
 */
#include "match/DisableMultiTouch.h"

#include "engine/ui/EventSystem.h"

namespace UI {

void DisableMultiTouch::Awake() {
    engine::EventSystem::current().SetMultiTouchEnabled(false);
}

}  // namespace UI
