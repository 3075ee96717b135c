/*
 * Plays clips on a real device through SDL_mixer. Opening starts SDL audio, then the mixer, and
 * sizes a table that maps each mixer channel to the voice it last played. Playing picks a free
 * channel, gives it a chunk, pitched if needed, and records a fresh voice id there; later calls on
 * that voice search the table for its channel. Once a channel is reused the old id is gone from
 * the table, so a late stop or volume change cannot touch the newer sound.
 */
#include "engine/audio/mixer/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace engine {

namespace {
// Pitches are rounded to steps of 2 %, so a pitch-varied sound makes a handful of copies at most.
constexpr int kPitchSteps = 50;
}  // namespace

// Owns the device and every chunk. The two flags record how far opening got, so closing undoes
// just that much and can run again without effect.
struct MixerAudioBackend::Impl {
    struct Variant {
        // The samples the chunk points at. The chunk does not own them, so this buffer has to live
        // as long as the chunk can play.
        std::vector<uint8_t> data;
        Mix_Chunk* chunk = nullptr;
    };
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        float seconds = 0.0f;
        // Keyed by pitch step, so each variant is built once and kept until the backend closes.
        std::map<int, Variant> pitched;
    };

    Options options;
    bool sdlAudio = false;
    bool opened = false;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    std::vector<Clip> clips;
    std::vector<int> channelVoice;  // the voice each mixer channel plays last
    int nextVoice = 0;

    ~Impl() { Close(); }

    void Close() {
        if (opened) {
            // Channels are halted first because they read the sample buffers released below, and
            // chunks are freed while the mixer is still open.
            Mix_HaltChannel(-1);
            for (Clip& c : clips) {
                for (auto& [step, v] : c.pitched)
                    Mix_FreeChunk(v.chunk);
                Mix_FreeChunk(c.chunk);
            }
            clips.clear();
            Mix_CloseAudio();
            opened = false;
        }
        if (sdlAudio) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            sdlAudio = false;
        }
    }

    int ChannelOf(int voice) const {
        if (voice <= 0) return -1;
        for (size_t i = 0; i < channelVoice.size(); ++i)
            if (channelVoice[i] == voice) return static_cast<int>(i);
        return -1;
    }

    // A copy of the clip played faster or slower; only for the 16-bit format asked for at open.
    Mix_Chunk* Pitched(Clip& clip, float pitch) {
        // Pitch 1.1 becomes step 55 and a ratio of 1.1, while 1.005 rounds to step 50 and uses the
        // original clip. Whenever a variant cannot be made, the original plays at its normal pitch
        // instead.
        const int step = static_cast<int>(std::lround(pitch * kPitchSteps));
        if (step == kPitchSteps || step <= 0 || format != AUDIO_S16SYS) return clip.chunk;
        if (auto it = clip.pitched.find(step); it != clip.pitched.end()) return it->second.chunk;
        const double ratio = static_cast<double>(step) / kPitchSteps;
        const auto* src = reinterpret_cast<const int16_t*>(clip.chunk->abuf);
        const size_t frames = clip.chunk->alen / (sizeof(int16_t) * static_cast<size_t>(channels));
        // A higher pitch means fewer frames: 1000 frames at ratio 1.1 give 909.
        const size_t outFrames = static_cast<size_t>(static_cast<double>(frames) / ratio);
        if (frames < 2 || outFrames == 0) return clip.chunk;
        Variant v;
        v.data.resize(outFrames * static_cast<size_t>(channels) * sizeof(int16_t));
        auto* dst = reinterpret_cast<int16_t*>(v.data.data());
        for (size_t f = 0; f < outFrames; ++f) {
            const double at = static_cast<double>(f) * ratio;
            // Linear interpolation between neighbouring frames: at ratio 1.1, output frame 3 reads
            // position 3.3, which is frame 3 plus 0.3 of the way to frame 4. The index stops at
            // the last frame but one so that i + 1 stays inside the clip.
            const size_t i = std::min(static_cast<size_t>(at), frames - 2);
            const double t = at - static_cast<double>(i);
            for (int c = 0; c < channels; ++c) {
                const double a = src[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
                const double b = src[(i + 1) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
                dst[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                    static_cast<int16_t>(std::lround(a + (b - a) * t));
            }
        }
        // The chunk refers to the buffer without copying it. Moving the variant into the map below
        // keeps the buffer's address, so the chunk stays valid.
        v.chunk = Mix_QuickLoad_RAW(v.data.data(), static_cast<Uint32>(v.data.size()));
        if (!v.chunk) return clip.chunk;
        Mix_Chunk* chunk = v.chunk;
        clip.pitched.emplace(step, std::move(v));
        return chunk;
    }
};

MixerAudioBackend::MixerAudioBackend() : MixerAudioBackend(Options{}) {}

MixerAudioBackend::MixerAudioBackend(Options options) : _impl(std::make_unique<Impl>()) {
    _impl->options = options;
}

MixerAudioBackend::~MixerAudioBackend() = default;

bool MixerAudioBackend::Open(std::string* error) {
    Impl& m = *_impl;
    if (m.opened) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("SDL audio: ") + SDL_GetError();
        return false;
    }
    m.sdlAudio = true;
    if (Mix_OpenAudio(m.options.frequency, AUDIO_S16SYS, m.options.channels, m.options.chunkSize) != 0) {
        if (error) *error = std::string("Mix_OpenAudio: ") + Mix_GetError();
        m.Close();
        return false;
    }
    m.opened = true;
    // The device may settle on other values than those requested. Clip lengths and the pitch code
    // depend on the real ones, so they are read back here.
    Mix_QuerySpec(&m.frequency, &m.format, &m.channels);
    const int count = Mix_AllocateChannels(std::max(1, m.options.mixChannels));
    m.channelVoice.assign(static_cast<size_t>(std::max(0, count)), 0);
    return true;
}

std::string MixerAudioBackend::DriverName() const {
    const char* name = _impl->sdlAudio ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

int MixerAudioBackend::LoadClip(const std::filesystem::path& path, std::string* error) {
    Impl& m = *_impl;
    if (!m.opened) {
        if (error) *error = "the mixer is not open";
        return -1;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
    if (!chunk) {
        if (error) *error = Mix_GetError();
        return -1;
    }
    Impl::Clip clip;
    clip.chunk = chunk;
    // The mixer converts clips to the output format on loading, so the byte count is divided by
    // the output's frame size. In 16-bit stereo a frame is 4 bytes, and 176400 bytes at 44100 Hz
    // last 1 second.
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(m.format) / 8) * m.channels;
    if (bytesPerFrame > 0 && m.frequency > 0)
        clip.seconds = static_cast<float>(static_cast<double>(chunk->alen) / bytesPerFrame / m.frequency);
    m.clips.push_back(std::move(clip));
    return static_cast<int>(m.clips.size()) - 1;
}

float MixerAudioBackend::ClipLength(int clip) const {
    const Impl& m = *_impl;
    if (clip < 0 || clip >= static_cast<int>(m.clips.size())) return 0.0f;
    return m.clips[static_cast<size_t>(clip)].seconds;
}

int MixerAudioBackend::Play(int clip, float volume, float pitch, bool loop) {
    Impl& m = *_impl;
    if (!m.opened || clip < 0 || clip >= static_cast<int>(m.clips.size())) return 0;
    Mix_Chunk* chunk = m.Pitched(m.clips[static_cast<size_t>(clip)], pitch);
    // The channel's volume is set before it starts, so no sample plays at the previous voice's level.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= static_cast<int>(m.channelVoice.size())) return 0;
    // Maps 0..1 to the mixer's integer range, so 0.5 becomes 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
    // The id advances only after a successful start, and being incremented first it is never 0,
    // the value that marks a channel without a voice.
    const int voice = ++m.nextVoice;
    m.channelVoice[static_cast<size_t>(channel)] = voice;
    return voice;
}

void MixerAudioBackend::SetVolume(int voice, float volume) {
    const int channel = _impl->ChannelOf(voice);
    if (channel >= 0)
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::Stop(int voice) {
    const int channel = _impl->ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    // Forgetting the voice makes a second stop of the same id do nothing.
    _impl->channelVoice[static_cast<size_t>(channel)] = 0;
}

bool MixerAudioBackend::IsPlaying(int voice) const {
    const int channel = _impl->ChannelOf(voice);
    // A one-shot that ended by itself stays in the table until its channel is reused, so the mixer
    // has to be asked as well.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace engine
