#pragma once
// A full-screen catcher of taps: while shown it swallows every tap, and the only thing a tap does
// is the action it was given (none: nothing at all).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace Tutorial {

class TapBlocker : public engine::Component {
public:
    engine::Ref<engine::Button> _btn;

    void Activate(std::function<void()> specificOnClickAction);
    void Deactivate();
    void ResetToInitial();
    bool IsBlocking() const;

private:
    engine::Connection _specificOnClickAction;
};

}  // namespace Tutorial
