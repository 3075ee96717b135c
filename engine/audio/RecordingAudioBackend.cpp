/*
 * Logs calls on top of the simulated playback, which still decides what is playing. Only calls
 * that take effect are logged: a refused play, or a volume change or stop for a voice that has
 * ended, leaves no event. Play counts come from the log and so restart when it is cleared, while
 * the playing volume comes from the live voices.
 */
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

bool RecordingAudioBackend::Open(std::string* error) {
    if (!failOpen) return true;
    if (error) *error = "no audio device (recording backend told to fail)";
    return false;
}

std::string RecordingAudioBackend::ClipName(int clip) const {
    if (clip < 0 || clip >= static_cast<int>(_clips.size())) return {};
    return _clips[static_cast<size_t>(clip)].path.filename().string();
}

int RecordingAudioBackend::Play(int clip, float volume, float pitch, bool loop) {
    int voice = NullAudioBackend::Play(clip, volume, pitch, loop);
    if (voice) _events.push_back({Op::Play, voice, ClipName(clip), volume, pitch, loop});
    return voice;
}

void RecordingAudioBackend::SetVolume(int voice, float volume) {
    if (const Voice* v = FindVoice(voice))
        _events.push_back({Op::SetVolume, voice, ClipName(v->clip), volume});
    NullAudioBackend::SetVolume(voice, volume);
}

void RecordingAudioBackend::Stop(int voice) {
    // Logged before the base call, which erases the voice and with it the clip and volume read
    // here.
    if (const Voice* v = FindVoice(voice)) _events.push_back({Op::Stop, voice, ClipName(v->clip), v->volume});
    NullAudioBackend::Stop(voice);
}

int RecordingAudioBackend::PlayCount(std::string_view clipFileName) const {
    int n = 0;
    for (const Event& e : _events)
        n += e.op == Op::Play && e.clip == clipFileName;
    return n;
}

float RecordingAudioBackend::PlayingVolume(std::string_view clipFileName) const {
    // Voices are appended as they start, so walking backwards meets the newest first.
    for (auto it = _voices.rbegin(); it != _voices.rend(); ++it)
        if (ClipName(it->clip) == clipFileName) return it->volume;
    return -1.0f;
}

}  // namespace engine
