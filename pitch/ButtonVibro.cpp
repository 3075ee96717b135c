/*
 * Keeps a vibration switch in step with the player profile. Start reads the saved choice, and
 * toggles go through SetVibro, which updates the off image, the local flag and the profile
 * together.
 */
#include "pitch/ButtonVibro.h"

#include "engine/ui/Image.h"
#include "profile/PlayerProfile.h"

namespace Sounds {

bool ButtonVibro::vibrationEnabled() {
    return true;
}

void ButtonVibro::SetImages(engine::Image* image, engine::Image* offImage) {
    _image = image;
    _imagesecont = offImage;
}

void ButtonVibro::Start() {
    const PlayerControl::PlayerProfile* profile = PlayerControl::PlayerProfile::Instance();
    // Without a profile, vibration starts as on.
    SetVibro(profile ? profile->VibrationEnabled() : true);
}

void ButtonVibro::SwitchAudio() {
    SetVibro(!_audioEnabled);
}

void ButtonVibro::SetVibro(bool isEnabled) {
    if (engine::Image* off = _imagesecont.get()) off->SetEnabled(!isEnabled);
    _audioEnabled = isEnabled;
    if (PlayerControl::PlayerProfile* profile = PlayerControl::PlayerProfile::Instance())
        profile->SetVibrationEnabled(isEnabled);
}

}  // namespace Sounds
