/*
 * Connects to the assigned button's click at Start. The manager is looked up on each click, and
 * the audio group is played directly when there is none.
 */
#include "pitch/ButtonSoundClick.h"

#include "engine/audio/AudioManager.h"
#include "engine/ui/Button.h"
#include "pitch/SoundsManager.h"

namespace Sounds {

void ButtonSoundClick::SetButton(engine::Button* button) {
    _btn = button;
    _hasBtn = button != nullptr;
}

void ButtonSoundClick::Start() {
    if (!_hasBtn) return;
    engine::Button* button = _btn.get();
    if (!button) return;
    _listener = button->onClick.AddListener([this] {
        if (SoundsManager* manager = SoundsManager::Instance())
            manager->PlaySound(_sound, 1.0f);
        else
            engine::AudioManager::PlayGroup(_sound, 1.0f);
    });
}

// The listener captures this, so it must not outlive the component.
void ButtonSoundClick::OnDestroy() {
    _listener.Disconnect();
}

}  // namespace Sounds
