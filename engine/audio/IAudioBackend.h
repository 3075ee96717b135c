#pragma once
// What the audio manager asks of a sound device: clips loaded from files and voices playing them.
// Voice ids are never reused by a backend, so a finished voice reads as not playing for good.
#include <filesystem>
#include <string>

namespace engine {

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    // False (with a reason) when there is no device; the manager then runs silent.
    virtual bool Open(std::string* error) = 0;
    virtual const char* Name() const = 0;

    // A clip id (0 or above), or -1 with a reason.
    virtual int LoadClip(const std::filesystem::path& path, std::string* error) = 0;
    // Seconds at pitch 1; 0 when unknown.
    virtual float ClipLength(int clip) const = 0;

    // A voice id (above 0), or 0 when nothing could play (no free channel, unknown clip).
    virtual int Play(int clip, float volume, float pitch, bool loop) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;

    // Once a frame with the real time that passed.
    virtual void Update(float unscaledDeltaTime) {}
};

}  // namespace engine
