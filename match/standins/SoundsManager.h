#pragma once
// Stand-in for the sound manager: records the music and crowd requests instead of playing them.
#include "engine/core/Component.h"

namespace Sounds {

class SoundsManager : public engine::Component {
public:
    static SoundsManager* Instance();

    void EnableMusic(bool value);
    void MuteSound_crowd(bool value);

    bool MusicEnabled() const { return _musicEnabled; }
    bool CrowdPlaying() const { return _crowdPlaying; }
    bool CrowdMuted() const { return _crowdMuted; }

    void Awake() override;
    void OnDestroy() override;

private:
    bool _musicEnabled = true;
    bool _crowdPlaying = false;
    bool _crowdMuted = true;
};

}  // namespace Sounds
