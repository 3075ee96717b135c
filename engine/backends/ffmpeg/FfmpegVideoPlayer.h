#pragma once
// The video player over FFmpeg. Clips are read from memory through a bounded reader, only a few
// containers and codecs are let in, the decoder runs on the calling thread (no worker threads of
// FFmpeg's either), and frames are scaled into the target texture as RGBA.
#include <memory>

#include "engine/video/VideoPlayer.h"

namespace engine {

class FfmpegClipDecoder;

class FfmpegVideoPlayer final : public IVideoPlayer {
public:
    explicit FfmpegVideoPlayer(VideoLimits limits = {});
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

    // Installs this player as the runtime's video factory.
    static void Install();

private:
    void Fail(std::string why);
    bool Open();

    VideoLimits _limits;
    std::shared_ptr<const std::vector<std::uint8_t>> _bytes;
    std::string _name;
    std::unique_ptr<FfmpegClipDecoder> _decoder;
    std::shared_ptr<Texture2D> _target;
    std::string _error;
    double _time = 0;
    double _lastShown = 0;
    bool _playing = false;
    bool _preparedPending = false;
    bool _errorPending = false;
};

}  // namespace engine
