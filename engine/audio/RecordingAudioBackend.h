#pragma once
// The silent backend that also writes down what it was asked, for tests: every play, volume change
// and stop, with the clip's file name. It can be told to fail opening, as a machine without a device.
#include <string>
#include <vector>

#include "engine/audio/NullAudioBackend.h"

namespace engine {

class RecordingAudioBackend : public NullAudioBackend {
public:
    enum class Op { Play, SetVolume, Stop };
    struct Event {
        Op op = Op::Play;
        int voice = 0;
        std::string clip;  // file name without folders
        float volume = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
    };

    // Open reports no device.
    bool failOpen = false;

    bool Open(std::string* error) override;
    const char* Name() const override { return "recording"; }
    int Play(int clip, float volume, float pitch, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;

    const std::vector<Event>& events() const { return _events; }
    void ClearEvents() { _events.clear(); }
    // Plays of the clip with this file name.
    int PlayCount(std::string_view clipFileName) const;
    // Volume of the newest playing voice of the clip, or -1 when none plays.
    float PlayingVolume(std::string_view clipFileName) const;

private:
    std::string ClipName(int clip) const;
    std::vector<Event> _events;
};

}  // namespace engine
