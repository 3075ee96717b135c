#include "engine/backends/ffmpeg/FfmpegVideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/backends/ffmpeg/FfmpegClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Decoding per Update stops after this many frames, so a clip that claims tiny frame times (or a
// long stall of the game) cannot hold up a frame.
constexpr int kMaxFramesPerUpdate = 8;
}  // namespace

FfmpegVideoPlayer::FfmpegVideoPlayer(VideoLimits limits)
    : _limits(limits), _target(std::make_shared<Texture2D>(2, 2, "Video")) {
    _target->mipmaps = false;
    ClearTarget();
}

FfmpegVideoPlayer::~FfmpegVideoPlayer() = default;

void FfmpegVideoPlayer::Install() {
    Video::Use([](const VideoLimits& limits) { return std::make_unique<FfmpegVideoPlayer>(limits); });
}

void FfmpegVideoPlayer::SetSource(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string name) {
    _decoder.reset();
    _bytes = std::move(bytes);
    _name = std::move(name);
    _playing = false;
    _time = 0;
    _preparedPending = _errorPending = false;
    _error.clear();
}

bool FfmpegVideoPlayer::isPrepared() const {
    return _decoder != nullptr && !_preparedPending;
}

double FfmpegVideoPlayer::lengthSeconds() const {
    return _decoder ? _decoder->Duration() : 0;
}

void FfmpegVideoPlayer::Fail(std::string why) {
    _decoder.reset();
    _playing = false;
    _preparedPending = false;
    _error = (_name.empty() ? std::string("video") : _name) + ": " + why;
    _errorPending = true;
}

bool FfmpegVideoPlayer::Open() {
    if (!_bytes) {
        Fail("no clip was given");
        return false;
    }
    auto decoder = std::make_unique<FfmpegClipDecoder>();
    std::string why;
    if (!decoder->Open(_bytes->data(), _bytes->size(), _limits, &why)) {
        Fail(why);
        return false;
    }
    if (!decoder->DecodeAhead(&why) || !decoder->Show(*_target, &why)) {
        Fail(why.empty() ? "the clip has no frame" : why);
        return false;
    }
    _decoder = std::move(decoder);
    _time = 0;
    _lastShown = 0;
    return true;
}

void FfmpegVideoPlayer::Prepare() {
    if (_decoder) {
        _preparedPending = true;
        return;
    }
    _errorPending = false;
    if (Open()) _preparedPending = true;
}

void FfmpegVideoPlayer::Play() {
    if (!_decoder) return;
    _playing = true;
}

void FfmpegVideoPlayer::Stop() {
    _playing = false;
}

void FfmpegVideoPlayer::Rewind() {
    if (!_decoder) return;
    // The clip is in memory and short: opening it again is simpler and surer than seeking.
    const bool playing = _playing;
    _decoder.reset();
    if (Open()) _playing = playing;
}

void FfmpegVideoPlayer::ClearTarget() {
    _target->Fill(Color(0, 0, 0, 1));
    _target->MarkChanged();
}

void FfmpegVideoPlayer::Update(float deltaSeconds) {
    if (_errorPending) {
        _errorPending = false;
        Log::Warning("Video: " + _error);
        errorReceived.Invoke(_error);
        return;
    }
    if (_preparedPending) {
        _preparedPending = false;
        prepareCompleted.Invoke();
    }
    if (!_playing || !_decoder) return;
    if (deltaSeconds > 0 && std::isfinite(deltaSeconds)) _time += static_cast<double>(deltaSeconds);
    std::string why;
    for (int i = 0; i < kMaxFramesPerUpdate; ++i) {
        FfmpegClipDecoder& d = *_decoder;
        if (!d.HasAhead() && !d.DecodeAhead(&why)) {
            if (!why.empty()) {
                Fail(why);
                return;
            }
            // The end: the last frame still shows for its own time before the clip starts again.
            if (_time < _lastShown + d.FrameStep()) return;
            if (isLooping) {
                Rewind();
                return;
            }
            _playing = false;
            loopPointReached.Invoke();
            return;
        }
        if (d.AheadTime() > _time) return;
        const double shown = d.AheadTime();
        if (!d.Show(*_target, &why)) {
            Fail(why);
            return;
        }
        _lastShown = shown;
    }
}

}  // namespace engine
