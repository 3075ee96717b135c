/*
 * Set the button before Start, which connects to it once; the sound may change later, since it is
 * read at each click.
 */
#pragma once
// Plays a button's click sound.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace Sounds {

class ButtonSoundClick : public engine::Component {
public:
    // Scene set-up.
    void SetSound(std::string sound) { _sound = std::move(sound); }
    void SetButton(engine::Button* button);

    void Start() override;
    void OnDestroy() override;

private:
    std::string _sound = "Select";
    engine::Ref<engine::Button> _btn;
    bool _hasBtn = false;
    // Owns the click connection, which OnDestroy cuts.
    engine::ScopedConnection _listener;
};

}  // namespace Sounds
