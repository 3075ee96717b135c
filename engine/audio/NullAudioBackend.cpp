/*
 * Simulates playback with a list of voices and a countdown for each. Loading reads a clip's
 * length, playing turns it into the time left, and the frame update takes time off and drops
 * finished one-shots, so a voice is playing exactly while it is in the list. Clips are only ever
 * appended, which keeps their ids, the list indexes, valid.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioAssets.h"

namespace engine {

int NullAudioBackend::LoadClip(const std::filesystem::path& path, std::string* error) {
    auto info = AudioAssets::ReadWavInfo(path, error);
    if (!info) return -1;
    _clips.push_back({path, info->seconds});
    return static_cast<int>(_clips.size()) - 1;
}

float NullAudioBackend::ClipLength(int clip) const {
    if (clip < 0 || clip >= static_cast<int>(_clips.size())) return 0.0f;
    return _clips[static_cast<size_t>(clip)].seconds;
}

int NullAudioBackend::Play(int clip, float volume, float pitch, bool loop) {
    if (clip < 0 || clip >= static_cast<int>(_clips.size())) return 0;
    Voice v;
    v.id = ++_nextVoice;
    v.clip = clip;
    v.volume = volume;
    v.pitch = pitch > 0.0f ? pitch : 1.0f;
    v.loop = loop;
    // Pitch shortens the run: a 3 second clip at pitch 1.5 ends after 2 seconds.
    v.remaining = _clips[static_cast<size_t>(clip)].seconds / v.pitch;
    _voices.push_back(v);
    return v.id;
}

// The pointer goes into the voice list, so use it before the next play, stop or update.
const NullAudioBackend::Voice* NullAudioBackend::FindVoice(int voice) const {
    for (const Voice& v : _voices)
        if (v.id == voice) return &v;
    return nullptr;
}

void NullAudioBackend::SetVolume(int voice, float volume) {
    for (Voice& v : _voices)
        if (v.id == voice) v.volume = volume;
}

void NullAudioBackend::Stop(int voice) {
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

bool NullAudioBackend::IsPlaying(int voice) const {
    return FindVoice(voice) != nullptr;
}

void NullAudioBackend::Update(float unscaledDeltaTime) {
    for (Voice& v : _voices)
        if (!v.loop) v.remaining -= unscaledDeltaTime;
    std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.remaining <= 0.0f; });
}

}  // namespace engine
