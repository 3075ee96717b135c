#pragma once
// A backend without a device: nothing is heard, but voices start, run for their clip's length
// (read from the WAV header) and end as they would on a device, so the game behaves the same.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace engine {

class NullAudioBackend : public IAudioBackend {
public:
    bool Open(std::string* error) override { return true; }
    const char* Name() const override { return "silent"; }
    int LoadClip(const std::filesystem::path& path, std::string* error) override;
    float ClipLength(int clip) const override;
    int Play(int clip, float volume, float pitch, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void Update(float unscaledDeltaTime) override;

    struct Clip {
        std::filesystem::path path;
        float seconds = 0.0f;
    };
    struct Voice {
        int id = 0;
        int clip = -1;
        float volume = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
        float remaining = 0.0f;  // seconds until a one-shot ends
    };
    const std::vector<Clip>& clips() const { return _clips; }
    // Voices still playing.
    const std::vector<Voice>& voices() const { return _voices; }
    const Voice* FindVoice(int voice) const;

protected:
    std::vector<Clip> _clips;
    std::vector<Voice> _voices;
    int _nextVoice = 0;
};

}  // namespace engine
