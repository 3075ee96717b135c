#pragma once
// Turns multi-touch off for the whole application when created, so a second finger makes no events.
#include "engine/core/Component.h"

namespace UI {

class DisableMultiTouch : public engine::Component {
public:
    void Awake() override;
};

}  // namespace UI
