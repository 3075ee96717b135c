#pragma once
// A video player that decodes a clip held in memory into a texture. Nothing runs on its own: the
// owner calls Update once a frame with the time that passed, and that is where frames are decoded
// and where the events fire (on the caller's thread). A clip that cannot be read is an error event,
// never a crash; the player then shows nothing until it is given another clip.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Texture.h"

namespace engine {

// Bounds on what a clip may ask of us; a clip past any of them is refused with an error.
struct VideoLimits {
    int MaxSide = 1280;               // decoded frames are scaled down to fit in this square
    double MaxDurationSeconds = 120;  // longer clips are refused when their length is known
    std::size_t MaxBytes = 16u << 20;
};

class IVideoPlayer {
public:
    virtual ~IVideoPlayer() = default;

    // The clip to play, and a name for the logs. Stops what plays and drops the prepared state.
    virtual void SetSource(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string name) = 0;
    // Opens the clip and decodes its first frame into the target; `prepareCompleted` or
    // `errorReceived` fires (at once, or at a later Update).
    virtual void Prepare() = 0;
    virtual void Play() = 0;
    // Stops and shows nothing more; the clip stays prepared.
    virtual void Stop() = 0;
    // Back to the first frame.
    virtual void Rewind() = 0;
    // Decodes what is due after `deltaSeconds` of playing.
    virtual void Update(float deltaSeconds) = 0;

    virtual bool isPrepared() const = 0;
    virtual bool isPlaying() const = 0;
    // A looping player starts again at the end without a loop-point event.
    bool isLooping = false;
    // The frame shown; its pixels change as the clip plays.
    virtual const std::shared_ptr<Texture2D>& targetTexture() const = 0;
    // Paints the target black (what a stopped banner leaves behind).
    virtual void ClearTarget() = 0;
    virtual double lengthSeconds() const = 0;
    virtual double timeSeconds() const = 0;
    virtual const std::string& lastError() const = 0;

    Event<> prepareCompleted;
    Event<const std::string&> errorReceived;
    Event<> loopPointReached;
};

// The players of the current runtime. Until the application installs a factory, every player is
// one that fails to prepare (headless runs and tests that do not care about video).
class Video {
public:
    using Factory = std::function<std::unique_ptr<IVideoPlayer>(const VideoLimits&)>;
    static std::unique_ptr<IVideoPlayer> CreatePlayer(const VideoLimits& limits = {});
    // Null goes back to the failing player.
    static void Use(Factory factory);
};

// Fails every clip it is given: "no video decoder".
class NullVideoPlayer final : public IVideoPlayer {
public:
    NullVideoPlayer();
    void SetSource(std::shared_ptr<const std::vector<std::uint8_t>>, std::string name) override;
    void Prepare() override;
    void Play() override {}
    void Stop() override {}
    void Rewind() override {}
    void Update(float) override;
    bool isPrepared() const override { return false; }
    bool isPlaying() const override { return false; }
    const std::shared_ptr<Texture2D>& targetTexture() const override { return _target; }
    void ClearTarget() override;
    double lengthSeconds() const override { return 0; }
    double timeSeconds() const override { return 0; }
    const std::string& lastError() const override { return _error; }

private:
    std::shared_ptr<Texture2D> _target;
    std::string _name;
    std::string _error;
    bool _failPending = false;
};

}  // namespace engine
