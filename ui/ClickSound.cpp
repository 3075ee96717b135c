#include "ui/ClickSound.h"

#include "engine/ui/Button.h"
#include "pitch/SoundCues.h"

namespace UI {

engine::Button* ClickSound(engine::Button* button) {
    // The button owns its event, so the listener goes with it.
    if (button) button->onClick.AddListener([] { Sounds::Cues::Button(); });
    return button;
}

}  // namespace UI
