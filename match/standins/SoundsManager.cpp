/*
 * Keeps the current sound manager in the runtime's state and records music and crowd requests as
 * flags.
 */
#include "match/standins/SoundsManager.h"

#include "engine/core/Runtime.h"

namespace Sounds {

namespace {
struct SoundsState {
    SoundsManager* instance = nullptr;
};
SoundsState& S() { return engine::Runtime::Current().State<SoundsState>(); }
}  // namespace

SoundsManager* SoundsManager::Instance() { return S().instance; }

void SoundsManager::Awake() { S().instance = this; }

void SoundsManager::OnDestroy() {
    if (S().instance == this) S().instance = nullptr;
}

void SoundsManager::EnableMusic(bool value) { _musicEnabled = value; }

// The first unmute starts the crowd. A mute before that is ignored; afterwards calls change just
// the muted flag and the crowd counts as playing throughout.
void SoundsManager::MuteSound_crowd(bool value) {
    if (_crowdPlaying) {
        _crowdMuted = value;
    } else if (!value) {
        _crowdPlaying = true;
        _crowdMuted = false;
    }
}

}  // namespace Sounds
