#pragma once
// The game's sound groups and music, as the scene sets them up: every group SoundsManager names, each
// on a synthesised clip of its own in assets/sounds, with the volumes of the mix and the limits that
// keep a burst of one sound from piling up.
#include <span>

namespace Sounds {

class SoundBank {
public:
    // Also the groups the rest of the game plays by name.
    static constexpr const char* KickPower = "KickPower";
    static constexpr const char* Whistle = "Whistle";

    struct Entry {
        const char* group;
        const char* clip;  // file name under sounds/, without ".wav"
        float volume;
        float pitchVariation;
        int maxVoices;
        float minInterval;  // seconds
        bool loop;
    };
    // Every group, one clip each (no two share a clip).
    static std::span<const Entry> Groups();
    // The music playlist's clip.
    static constexpr const char* MusicClip = "music";

    // Defines every group and the "MainTheme" playlist in the audio manager.
    static void Register();
};

}  // namespace Sounds
