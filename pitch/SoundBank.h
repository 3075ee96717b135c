#pragma once
// The game's sound groups and music, as the scene sets them up: every group SoundsManager names,
// on the synthesised clips in assets/sounds.
namespace Sounds {

class SoundBank {
public:
    // Also the groups the rest of the game plays by name.
    static constexpr const char* KickPower = "KickPower";
    static constexpr const char* Whistle = "Whistle";

    // Defines every group and the "MainTheme" playlist in the audio manager.
    static void Register();
};

}  // namespace Sounds
