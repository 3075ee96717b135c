#pragma once
// The video player over FFmpeg. Clips are read from memory through a bounded reader, only a few
// containers and codecs are let in, the decoder runs on the calling thread (no worker threads of
// FFmpeg's either), and frames are scaled into the target texture as RGBA. The decoding itself is
// in the video module (VideoModule.h), loaded when the first clip is opened.
#include <memory>

#include "engine/video/VideoPlayer.h"

struct PdClipModule;

namespace engine {

class FfmpegVideoPlayer final : public IVideoPlayer {
public:
    // Without a module, the shared one (SharedClipModule) is taken when a clip is opened.
    explicit FfmpegVideoPlayer(VideoLimits limits = {}, const PdClipModule* module = nullptr);
    ~FfmpegVideoPlayer() override;
    FfmpegVideoPlayer(const FfmpegVideoPlayer&) = delete;
    FfmpegVideoPlayer& operator=(const FfmpegVideoPlayer&) = delete;

    void SetSource(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string name) override;
    void Prepare() override;
    void Play() override;
    void Stop() override;
    void Rewind() override;
    void Update(float deltaSeconds) override;

    bool isPrepared() const override;
    bool isPlaying() const override { return _playing; }
    const std::shared_ptr<Texture2D>& targetTexture() const override { return _target; }
    void ClearTarget() override;
    double lengthSeconds() const override;
    double timeSeconds() const override { return _time; }
    const std::string& lastError() const override { return _error; }

    // Installs this player as the runtime's video factory (the module is not loaded yet).
    static void Install();
    // Starts loading the module on a thread of its own, so that the first clip does not stall a
    // frame for it; a clip opened sooner waits for that load to finish.
    static void PreloadModule();

private:
    struct Clip;
    void Fail(std::string why);
    bool Open();
    bool ShowAhead(std::string* why);

    VideoLimits _limits;
    std::shared_ptr<const std::vector<std::uint8_t>> _bytes;
    std::string _name;
    const PdClipModule* _module;
    std::unique_ptr<Clip> _decoder;
    std::shared_ptr<Texture2D> _target;
    std::string _error;
    double _time = 0;
    double _lastShown = 0;
    bool _playing = false;
    bool _preparedPending = false;
    bool _errorPending = false;
};

}  // namespace engine
