#pragma once
// Sound through SDL2_mixer: each voice is a mixer channel. SDL's driver comes from SDL_AUDIODRIVER
// (tests use "dummy" or "disk"). Pitch other than 1 plays a resampled copy of the clip, made once
// per clip and pitch step.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/IAudioBackend.h"

namespace engine {

class MixerAudioBackend final : public IAudioBackend {
public:
    struct Options {
        int frequency = 44100;
        int channels = 2;
        int chunkSize = 1024;
        int mixChannels = 32;
    };
    MixerAudioBackend();
    explicit MixerAudioBackend(Options options);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    bool Open(std::string* error) override;
    const char* Name() const override { return "SDL2_mixer"; }
    int LoadClip(const std::filesystem::path& path, std::string* error) override;
    float ClipLength(int clip) const override;
    int Play(int clip, float volume, float pitch, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;

    // The SDL audio driver in use ("dummy", "pulseaudio", ...); empty until opened.
    std::string DriverName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
