#pragma once
// Every button of the interface clicks when pressed. The places that make buttons call this once
// for each button they make, so no screen has to remember it.
namespace engine {
class Button;
}

namespace UI {

// Makes `button` play the button cue on each click; returns it.
engine::Button* ClickSound(engine::Button* button);

}  // namespace UI
