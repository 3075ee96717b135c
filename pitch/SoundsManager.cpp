/*
 * Starts the scene's theme, plays sound groups on request and decides what is muted. Awake
 * publishes the component as the current instance; Start then applies the player's setting,
 * follows its changes and starts the theme. Three switches meet in MuteSound: the profile's sound
 * setting, the music setting in the preferences, and a temporary silence of everything.
 */
#include "pitch/SoundsManager.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "profile/PlayerProfile.h"
#include "services/Prefs.h"
#include "services/PropConst.h"

namespace Sounds {

namespace {
struct SoundsState {
    engine::Ref<SoundsManager> instance;
};
SoundsState& S() {
    return engine::Runtime::Current().State<SoundsState>();
}

bool MuteSetting() {
    return PlayerControl::PlayerProfile::GetBoolValue(RuntimeSettings::PropConst::MuteSound);
}
}  // namespace

SoundsManager* SoundsManager::Instance() {
    return S().instance.get();
}

void SoundsManager::Awake() {
    S().instance = this;
}

void SoundsManager::OnDestroy() {
    // A manager destroyed after another has woken must not clear the newer one's registration.
    if (S().instance.get() == this) S().instance = nullptr;
}

void SoundsManager::Start() {
    MuteSound(MuteSetting());
    PlayerControl::PlayerProfile::GetBoolPropertySignal(RuntimeSettings::PropConst::MuteSound)
        .Subscribe([this](bool muted) { MuteSound(muted); })
        .AddTo(this);
    // The theme is the menu's music playlist; a scene that names a sound group instead plays that.
    if (engine::AudioManager::HasPlaylist(_mainTheme))
        engine::AudioManager::PlayPlaylist(_mainTheme);
    else
        engine::AudioManager::PlayGroup(_mainTheme);
    EnableMusic(true);
}

void SoundsManager::MuteSound(bool value) {
    _soundMuted = value;
    // The sound mute silences mixer and playlists, the music mute only the playlists. A settings
    // change during the all-sound silence is stored in _soundMuted but not heard until that
    // silence is lifted.
    const bool muted = value || _allSoundMuted;
    engine::AudioManager::SetMixerMuted(muted);
    engine::AudioManager::SetPlaylistsMuted(muted || MusicMuted());
}

bool SoundsManager::MusicMuted() {
    return Integration::Prefs::Store().GetInt(MuteMusicPrefKey, 0) != 0;
}

void SoundsManager::SetMusicMuted(bool muted) {
    Integration::Prefs::Store().SetInt(MuteMusicPrefKey, muted ? 1 : 0);
    if (SoundsManager* m = Instance()) m->MuteSound(m->_soundMuted);
}

void SoundsManager::EnableMusic(bool value) {
    engine::AudioManager::FadeAllPlaylists(value ? 1.0f : 0.0f, kMusicFadeTime);
}

void SoundsManager::MuteAllSound() {
    _allSoundMuted = true;
    MuteSound(true);
}

void SoundsManager::ResetMuteAllSound() {
    _allSoundMuted = false;
    // MuteAllSound overwrote _soundMuted with true, so the player's choice is read again from the
    // profile.
    MuteSound(MuteSetting());
}

void SoundsManager::PlaySound(std::string_view soundGroup, float volumePercentage,
                              std::optional<float> pitch) {
    engine::AudioManager::PlayGroup(soundGroup, volumePercentage, pitch);
}

void SoundsManager::MuteSound_crowd(bool value) {
    if (engine::AudioManager::IsGroupPlaying(_crowd)) {
        engine::AudioManager::FadeGroup(_crowd, value ? 0.0f : 1.0f, kCrowdFadeTime);
    } else if (!value) {
        // An earlier fade may have left the group's level at 0, so it is raised before playing.
        // Muting a crowd that is not playing does nothing.
        engine::AudioManager::SetGroupLevel(_crowd, 1.0f);
        engine::AudioManager::PlayGroup(_crowd, 1.0f);
    }
}

}  // namespace Sounds
