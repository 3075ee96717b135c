/*
 * Plays named sound groups and playlists through a replaceable backend, with all bookkeeping in
 * one State kept by the current Runtime. Starting a sound picks a clip, loads it on first use,
 * hands it to the device and records the returned voice id with its owner's index. Volumes are
 * worked out from the owner's settings, the fade level and the mute flags instead of being set
 * directly. Update steps the fades, drops finished voices, moves playlists on and sends changed
 * volumes, so a fade or mute reaches sounding voices at the next Update.
 */
#include "engine/audio/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/AudioAssets.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// A level moving linearly to a target over a time; it lands exactly on the target when the time is up.
struct Fade {
    float level = 1.0f;
    float from = 1.0f;
    float target = 1.0f;
    float duration = 0.0f;
    float elapsed = 0.0f;

    // Starts from the present level, so changing course midway does not jump: a fade from 1 to 0
    // caught at 0.75 and sent back to 1 climbs from 0.75. With no time given, the target is
    // reached at once.
    void To(float value, float seconds) {
        from = level;
        target = Mathf::Clamp01(value);
        duration = seconds;
        elapsed = 0.0f;
        if (seconds <= 0.0f) level = target;
    }
    void Step(float dt) {
        if (level == target) return;
        elapsed += dt;
        // Within a hair of the end counts as the end, so sums of frame times need not add up exactly.
        const float t = duration > 0.0f ? elapsed / duration : 1.0f;
        // From 1 to 0 over 2 seconds, 0.5 seconds in gives t = 0.25 and a level of 0.75. Assigning
        // the target itself at the end makes the equality test above hold from then on.
        level = t >= 1.0f - 1e-4f ? target : Mathf::LerpUnclamped(from, target, t);
    }
};

// Both marks are negative because real clip ids are 0 or more. An unloaded slot is tried at its
// next use; a failed one is not tried again until SetBackend clears it.
constexpr int kUnloaded = -1;
constexpr int kFailed = -2;

struct GroupState {
    SoundGroup def;
    // Runs parallel to def.clips: the same position means the same file.
    std::vector<int> clips;  // backend clip ids, kUnloaded until first use
    Fade fade;
    // The start value lies far in the past, so a group's first play passes the minInterval test
    // while the clock is still near 0.
    double lastPlay = -1e9;  // manager clock at the last play
};

// The playing flag says the playlist should go on, while voice is the id of the track now
// sounding, or 0 for none.
struct PlaylistState {
    Playlist def;
    std::vector<int> clips;
    bool playing = false;
    size_t track = 0;
    int voice = 0;
};

// The owner index stays correct because groups and playlists are only appended or replaced in
// place, never removed or reordered.
struct VoiceState {
    int id = 0;
    bool music = false;
    int owner = 0;  // group or playlist index
    float volumePercentage = 1.0f;
    float sent = -1.0f;  // volume last handed to the backend
};

}  // namespace

struct AudioManager::State {
    std::unique_ptr<IAudioBackend> backend;
    bool silent = false;
    bool hooked = false;
    std::vector<GroupState> groups;
    std::vector<PlaylistState> playlists;
    // New voices go to the end and removals keep the order, so the list runs from oldest to
    // newest. PlayGroup relies on this.
    std::vector<VoiceState> voices;
    Fade playlistsFade;
    bool mixerMuted = false;
    bool playlistsMuted = false;
    double clock = 0.0;                              // real seconds the manager has been updated for
    RandomSource rng{0x2545F491u};                   // which variation plays: no part of play
    std::unordered_map<std::string, int> clipCache;  // resolved path -> clip id or kFailed
    std::unordered_set<std::string> warned;

    // Creates a null backend on first need, so sounds can be requested before SetBackend was
    // called.
    IAudioBackend& Device() {
        if (!backend) backend = std::make_unique<NullAudioBackend>();
        return *backend;
    }
    float Random01() { return rng.Fraction(); }
    void WarnOnce(const std::string& key, const std::string& text) {
        if (warned.insert(key).second) Log::Warning(text);
    }
    int FindGroup(std::string_view name) const {
        for (size_t i = 0; i < groups.size(); ++i)
            if (groups[i].def.name == name) return static_cast<int>(i);
        return -1;
    }
    int FindPlaylist(std::string_view name) const {
        for (size_t i = 0; i < playlists.size(); ++i)
            if (playlists[i].def.name == name) return static_cast<int>(i);
        return -1;
    }
    // Resolves a path to a clip id and stores the result in the caller's slot, so later plays skip
    // the file lookup. The result may be kFailed, which callers have to test for.
    int Clip(const std::string& path, int& slot) {
        if (slot != kUnloaded) return slot;
        auto found = AudioAssets::Find(path);
        if (!found) {
            WarnOnce("missing:" + path, "Audio: sound file \"" + path + "\" not found");
            return slot = kFailed;
        }
        const std::string key = found->string();
        // Slots whose paths resolve to the same file share one loaded clip, and a failed load is
        // remembered for all of them.
        if (auto it = clipCache.find(key); it != clipCache.end()) return slot = it->second;
        std::string error;
        int id = Device().LoadClip(*found, &error);
        if (id < 0) {
            WarnOnce("load:" + key, "Audio: cannot load " + key + ": " + error);
            id = kFailed;
        }
        clipCache[key] = id;
        return slot = id;
    }
    // A group at volume 0.8, faded to 0.5 and played at 0.5, gives 0.2. Music answers to the
    // playlists' mute and their one shared fade; groups answer to the mixer's mute and a fade of
    // their own.
    float Volume(const VoiceState& v) const {
        if (v.music) {
            const PlaylistState& p = playlists[static_cast<size_t>(v.owner)];
            return playlistsMuted ? 0.0f : p.def.volume * playlistsFade.level * v.volumePercentage;
        }
        const GroupState& g = groups[static_cast<size_t>(v.owner)];
        return mixerMuted ? 0.0f : g.def.volume * g.fade.level * v.volumePercentage;
    }
    void Track(int id, bool music, int owner, float percentage) {
        VoiceState v{id, music, owner, percentage, 0.0f};
        // Callers passed this same volume to Play, so Update has nothing to resend until it
        // changes.
        v.sent = Volume(v);
        voices.push_back(v);
    }
    // Plays the playlist's current track; skips clips that cannot load.
    void StartTrack(int index) {
        PlaylistState& p = playlists[static_cast<size_t>(index)];
        p.voice = 0;
        // At most one try per clip, so a looping playlist in which no file loads ends instead of
        // circling forever.
        for (size_t tries = 0; tries < p.clips.size(); ++tries) {
            // Past the last track, a looping playlist wraps: with 3 clips, track 3 becomes 0. Any
            // other playlist ends here.
            if (p.track >= p.clips.size()) {
                if (!p.def.loop) break;
                p.track = 0;
            }
            int clip = Clip(p.def.clips[p.track], p.clips[p.track]);
            if (clip >= 0) {
                // A one-clip looping playlist loops in the device, without a gap.
                const bool loopClip = p.def.loop && p.clips.size() == 1;
                // A stand-alone record with no id, used only to work out the starting volume
                // before the device has given out a voice.
                VoiceState probe{0, true, index, 1.0f, 0.0f};
                p.voice = Device().Play(clip, Volume(probe), 1.0f, loopClip);
                if (p.voice) Track(p.voice, true, index, 1.0f);
                return;
            }
            ++p.track;
        }
        // Reached when the playlist is over, is empty, or has no clip left that loads.
        p.playing = false;
    }
    // Removes only the record; the callers stop the voice on the device themselves.
    void Forget(int voice) {
        std::erase_if(voices, [voice](const VoiceState& v) { return v.id == voice; });
    }
};

namespace {
// Every public call gets its state here, so the first one also hooks up the per-frame update.
AudioManager::State& S() {
    AudioManager::State& s = Runtime::Current().State<AudioManager::State>();
    if (!s.hooked) AudioManager::Install();
    return s;
}
}  // namespace

void AudioManager::Install() {
    // Fetches the state directly because S() calls Install when the hook is not yet set.
    State& s = Runtime::Current().State<State>();
    if (s.hooked) return;
    s.hooked = true;
    Runtime::Current().AddHook(FramePhase::UpdateLate, kHookOrder, [] { Update(Time::unscaledDeltaTime()); });
}

// Clip and voice ids belong to the backend that gave them out. The old voices are therefore
// stopped first, then every stored id is cleared, before the new device takes over.
void AudioManager::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    State& s = S();
    if (s.backend)
        for (const VoiceState& v : s.voices)
            s.backend->Stop(v.id);
    s.voices.clear();
    for (PlaylistState& p : s.playlists) {
        p.voice = 0;
        std::fill(p.clips.begin(), p.clips.end(), kUnloaded);
    }
    for (GroupState& g : s.groups)
        std::fill(g.clips.begin(), g.clips.end(), kUnloaded);
    s.clipCache.clear();
    s.backend.reset();
    s.silent = false;
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    std::string error;
    // If the device does not open, the null backend takes its place and silent is set. Passing no
    // backend also leads to the null one, but that alone does not set silent.
    if (!backend->Open(&error)) {
        Log::Warning("Audio: " + std::string(backend->Name()) + " backend has no device (" + error +
                     "); the game runs without sound");
        backend = std::make_unique<NullAudioBackend>();
        s.silent = true;
    }
    s.backend = std::move(backend);
    // Playlists that were playing go on with the new device.
    for (size_t i = 0; i < s.playlists.size(); ++i)
        if (s.playlists[i].playing) s.StartTrack(static_cast<int>(i));
}

IAudioBackend& AudioManager::Backend() {
    return S().Device();
}
bool AudioManager::IsSilent() {
    return S().silent;
}

void AudioManager::AddGroup(SoundGroup group) {
    State& s = S();
    GroupState g;
    g.clips.assign(group.clips.size(), kUnloaded);
    g.def = std::move(group);
    // Redefining a group reuses its index. Its old voices are stopped and removed first, since
    // they would otherwise count as voices of the new definition. The fade level and last play
    // time start afresh.
    if (int i = s.FindGroup(g.def.name); i >= 0) {
        for (const VoiceState& v : s.voices)
            if (!v.music && v.owner == i) s.Device().Stop(v.id);
        std::erase_if(s.voices, [i](const VoiceState& v) { return !v.music && v.owner == i; });
        s.groups[static_cast<size_t>(i)] = std::move(g);
    } else {
        s.groups.push_back(std::move(g));
    }
}

bool AudioManager::HasGroup(std::string_view name) {
    return S().FindGroup(name) >= 0;
}

void AudioManager::AddPlaylist(Playlist playlist) {
    State& s = S();
    PlaylistState p;
    p.clips.assign(playlist.clips.size(), kUnloaded);
    p.def = std::move(playlist);
    if (int i = s.FindPlaylist(p.def.name); i >= 0) {
        // Stopping has to come before the replacement, which wipes the stored voice id. The new
        // playlist does not start by itself.
        StopPlaylist(p.def.name);
        s.playlists[static_cast<size_t>(i)] = std::move(p);
    } else {
        s.playlists.push_back(std::move(p));
    }
}

bool AudioManager::HasPlaylist(std::string_view name) {
    return S().FindPlaylist(name) >= 0;
}

// Looks every file up again without loading it or consulting the cached results, and lists each
// missing path once.
std::vector<std::string> AudioManager::MissingClips() {
    std::vector<std::string> missing;
    auto check = [&](const std::vector<std::string>& clips) {
        for (const std::string& clip : clips)
            if (!AudioAssets::Find(clip) && std::find(missing.begin(), missing.end(), clip) == missing.end())
                missing.push_back(clip);
    };
    State& s = S();
    for (const GroupState& g : s.groups)
        check(g.def.clips);
    for (const PlaylistState& p : s.playlists)
        check(p.def.clips);
    return missing;
}

// Returns the new voice's id, or 0 when nothing was started: unknown or empty group, too soon
// after the last play, or a clip that cannot load.
int AudioManager::PlayGroup(std::string_view name, float volumePercentage, std::optional<float> pitch) {
    State& s = S();
    const int index = s.FindGroup(name);
    if (index < 0) {
        s.WarnOnce("group:" + std::string(name), "Audio: no sound group \"" + std::string(name) + "\"");
        return 0;
    }
    GroupState& g = s.groups[static_cast<size_t>(index)];
    if (g.clips.empty()) return 0;
    // The clock moves only in Update, so a second play within the same frame is 0 seconds after
    // the first and is refused whenever minInterval is set.
    if (g.def.minInterval > 0.0f && s.clock - g.lastPlay < g.def.minInterval) return 0;
    // With 3 clips, a draw of 0.5 gives 1.5 and picks index 1. The min keeps a draw of 1 from
    // running past the end.
    const size_t pick = g.clips.size() == 1 ? 0
                                            : std::min(g.clips.size() - 1,
                                                       static_cast<size_t>(s.Random01() * g.clips.size()));
    const int clip = s.Clip(g.def.clips[pick], g.clips[pick]);
    if (clip < 0) return 0;
    // With a variation of 0.1, a draw of 0.75 gives 1 + 0.1 * 0.5 = 1.05. An explicit pitch is
    // used without variation.
    float p = pitch.value_or(1.0f + g.def.pitchVariation * (s.Random01() * 2.0f - 1.0f));
    // Written as a negated test so that NaN is replaced too, along with zero and negative pitches.
    if (!(p > 0.0f)) p = 1.0f;

    // Too many voices of the group: the oldest makes way.
    int count = 0;
    // Counts recorded voices, including ones that finished since the last Update.
    for (const VoiceState& v : s.voices)
        count += !v.music && v.owner == index;
    if (g.def.maxVoices > 0 && count >= g.def.maxVoices) {
        for (const VoiceState& v : s.voices)
            if (!v.music && v.owner == index) {
                const int oldest = v.id;
                s.Device().Stop(oldest);
                s.Forget(oldest);
                // Forget changes the vector being looped over, so the loop has to end here.
                break;
            }
    }
    const float percentage = std::max(0.0f, volumePercentage);
    VoiceState probe{0, false, index, percentage, 0.0f};
    const int voice = s.Device().Play(clip, s.Volume(probe), p, g.def.loop);
    // A play the device refused leaves lastPlay alone, so it does not hold back the next attempt.
    if (voice) {
        s.Track(voice, false, index, percentage);
        g.lastPlay = s.clock;
    }
    return voice;
}

bool AudioManager::IsGroupPlaying(std::string_view name) {
    State& s = S();
    const int index = s.FindGroup(name);
    if (index < 0) return false;
    // Asks the device as well, since a finished voice stays listed until the next Update.
    for (const VoiceState& v : s.voices)
        if (!v.music && v.owner == index && s.Device().IsPlaying(v.id)) return true;
    return false;
}

// An unknown name is ignored here without a warning; GroupLevel reports 0 for one.
void AudioManager::FadeGroup(std::string_view name, float level, float seconds) {
    State& s = S();
    if (int i = s.FindGroup(name); i >= 0) s.groups[static_cast<size_t>(i)].fade.To(level, seconds);
}

void AudioManager::SetGroupLevel(std::string_view name, float level) {
    FadeGroup(name, level, 0.0f);
}

float AudioManager::GroupLevel(std::string_view name) {
    State& s = S();
    const int i = s.FindGroup(name);
    return i >= 0 ? s.groups[static_cast<size_t>(i)].fade.level : 0.0f;
}

void AudioManager::StopGroup(std::string_view name) {
    State& s = S();
    const int index = s.FindGroup(name);
    if (index < 0) return;
    for (const VoiceState& v : s.voices)
        if (!v.music && v.owner == index) s.Device().Stop(v.id);
    std::erase_if(s.voices, [index](const VoiceState& v) { return !v.music && v.owner == index; });
}

bool AudioManager::IsVoicePlaying(int voice) {
    return voice != 0 && S().Device().IsPlaying(voice);
}

void AudioManager::StopVoice(int voice) {
    State& s = S();
    if (voice == 0) return;
    s.Device().Stop(voice);
    s.Forget(voice);
    // Stopping a playlist's voice ends the playlist too, so Update does not take it for a finished
    // track and start the next.
    for (PlaylistState& p : s.playlists)
        if (p.voice == voice) {
            p.voice = 0;
            p.playing = false;
        }
}

void AudioManager::PlayPlaylist(std::string_view name) {
    State& s = S();
    const int index = s.FindPlaylist(name);
    if (index < 0) {
        s.WarnOnce("playlist:" + std::string(name), "Audio: no playlist \"" + std::string(name) + "\"");
        return;
    }
    PlaylistState& p = s.playlists[static_cast<size_t>(index)];
    // Asking for a playlist that is already playing does not restart it. Once stopped, it begins
    // again at the first track.
    if (p.playing) return;
    p.playing = true;
    p.track = 0;
    s.StartTrack(index);
}

void AudioManager::StopPlaylist(std::string_view name) {
    State& s = S();
    const int index = s.FindPlaylist(name);
    if (index < 0) return;
    PlaylistState& p = s.playlists[static_cast<size_t>(index)];
    if (p.voice) {
        s.Device().Stop(p.voice);
        s.Forget(p.voice);
    }
    p.voice = 0;
    p.playing = false;
}

// Reads the flag, not the device, so it stays true while one track gives way to the next.
bool AudioManager::IsPlaylistPlaying(std::string_view name) {
    State& s = S();
    const int index = s.FindPlaylist(name);
    return index >= 0 && s.playlists[static_cast<size_t>(index)].playing;
}

void AudioManager::FadeAllPlaylists(float level, float seconds) {
    S().playlistsFade.To(level, seconds);
}
float AudioManager::PlaylistsLevel() {
    return S().playlistsFade.level;
}

// Muted voices keep running at volume 0, so after unmuting a sound is heard from where it has got
// to by then.
void AudioManager::SetMixerMuted(bool muted) {
    S().mixerMuted = muted;
}
bool AudioManager::IsMixerMuted() {
    return S().mixerMuted;
}
void AudioManager::SetPlaylistsMuted(bool muted) {
    S().playlistsMuted = muted;
}
bool AudioManager::ArePlaylistsMuted() {
    return S().playlistsMuted;
}

int AudioManager::ActiveVoiceCount() {
    return static_cast<int>(S().voices.size());
}

// The fades are stepped before the volumes are compared below, so this frame's levels are the ones
// sent.
void AudioManager::Update(float unscaledDeltaTime) {
    State& s = S();
    IAudioBackend& device = s.Device();
    s.clock += unscaledDeltaTime;
    device.Update(unscaledDeltaTime);
    for (GroupState& g : s.groups)
        g.fade.Step(unscaledDeltaTime);
    s.playlistsFade.Step(unscaledDeltaTime);

    // Finished voices are dropped; a playlist whose track ended goes on with the next one.
    for (size_t i = 0; i < s.voices.size();) {
        if (device.IsPlaying(s.voices[i].id)) {
            ++i;
            continue;
        }
        // A copy is needed: erase invalidates the element and StartTrack may append to the same
        // vector. The index stays put because the next voice has slid into this place.
        const VoiceState ended = s.voices[i];
        s.voices.erase(s.voices.begin() + static_cast<std::ptrdiff_t>(i));
        if (ended.music) {
            PlaylistState& p = s.playlists[static_cast<size_t>(ended.owner)];
            // Only the voice the playlist currently holds may move it on to the next track.
            if (p.playing && p.voice == ended.id) {
                ++p.track;
                s.StartTrack(ended.owner);
            }
        }
    }
    for (VoiceState& v : s.voices) {
        const float volume = s.Volume(v);
        // Compares with the last volume sent, not last frame's, so changes too small to send on
        // their own still add up and get through.
        if (std::fabs(volume - v.sent) > 1e-4f) {
            device.SetVolume(v.id, volume);
            v.sent = volume;
        }
    }
}

}  // namespace engine
