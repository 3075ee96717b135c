/*
 * Plays one clip held in memory by calling a table of functions from the video module and copying
 * frames into a texture. Open takes the module, opens a handle and shows the first frame at once;
 * after that Update advances a clock and shows the frames that have come due. Prepare and Fail
 * raise no events themselves: they set pending flags, and the next Update turns these into
 * prepareCompleted or errorReceived. A null _decoder means that no clip is open, and resetting it
 * closes the handle.
 */
#include "engine/backends/ffmpeg/FfmpegVideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/backends/ffmpeg/ClipModule.h"
#include "engine/backends/ffmpeg/VideoModule.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Decoding per Update stops after this many frames, so a clip that claims tiny frame times (or a
// long stall of the game) cannot hold up a frame.
constexpr int kMaxFramesPerUpdate = 8;
}  // namespace

// One open clip of the module, closed with it.
struct FfmpegVideoPlayer::Clip {
    const PdClipModule& m;
    void* handle;
    Clip(const PdClipModule& module, void* h) : m(module), handle(h) {}
    ~Clip() { m.close(handle); }
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    bool DecodeAhead(std::string* why) {
        char error[256] = {};
        // Positive is a frame, zero the end, negative an error. `why` is written just for an
        // error, so callers tell the end of the clip from a failure by its being empty.
        const int rc = m.decodeAhead(handle, error, sizeof error);
        if (rc < 0) *why = error[0] ? error : "the clip cannot be decoded";
        return rc > 0;
    }
    bool HasAhead() const { return m.hasAhead(handle) != 0; }
    double AheadTime() const { return m.aheadTime(handle); }
    double FrameStep() const { return m.frameStep(handle); }
    double Duration() const { return m.duration(handle); }
};

FfmpegVideoPlayer::FfmpegVideoPlayer(VideoLimits limits, const PdClipModule* module)
    : _limits(limits), _module(module), _target(std::make_shared<Texture2D>(2, 2, "Video")) {
    _target->mipmaps = false;
    ClearTarget();
}

FfmpegVideoPlayer::~FfmpegVideoPlayer() = default;

void FfmpegVideoPlayer::Install() {
    Video::Use([](const VideoLimits& limits) { return std::make_unique<FfmpegVideoPlayer>(limits); });
}

void FfmpegVideoPlayer::PreloadModule() {
    PreloadClipModule();
}

void FfmpegVideoPlayer::SetSource(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::string name) {
    _decoder.reset();
    _bytes = std::move(bytes);
    _name = std::move(name);
    _playing = false;
    _time = 0;
    // Events still waiting belong to the clip before and must not be raised for the new one.
    _preparedPending = _errorPending = false;
    _error.clear();
}

// False between Prepare and the Update that raises prepareCompleted; the flag is cleared before
// the event, so handlers already see true.
bool FfmpegVideoPlayer::isPrepared() const {
    return _decoder != nullptr && !_preparedPending;
}

double FfmpegVideoPlayer::lengthSeconds() const {
    return _decoder ? _decoder->Duration() : 0;
}

// Closing the clip here makes Play and Rewind do nothing until Prepare opens it again.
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
    if (!_module) _module = SharedClipModule();
    if (!_module) {
        Fail("no video decoder");
        return false;
    }
    const PdClipLimits limits{_limits.MaxSide, _limits.MaxDurationSeconds, _limits.MaxBytes};
    char error[256] = {};
    void* handle = _module->open(_bytes->data(), _bytes->size(), &limits, error, sizeof error);
    if (!handle) {
        Fail(error[0] ? error : "the clip cannot be opened");
        return false;
    }
    _decoder = std::make_unique<Clip>(*_module, handle);
    std::string why;
    // Showing a frame now gives the target its size and picture before Play. If `why` is still
    // empty on failure, the clip ended without a frame.
    if (!_decoder->DecodeAhead(&why) || !ShowAhead(&why)) {
        Fail(why.empty() ? "the clip has no frame" : why);
        return false;
    }
    _time = 0;
    _lastShown = 0;
    return true;
}

// The frame decoded ahead, into the target (resized to the clip's fitted size).
bool FfmpegVideoPlayer::ShowAhead(std::string* why) {
    const Clip& c = *_decoder;
    if (!c.HasAhead()) return false;
    const int w = c.m.width(c.handle), h = c.m.height(c.handle);
    if (w <= 0 || h <= 0) {
        *why = "the clip has no size";
        return false;
    }
    Texture2D& target = *_target;
    if (target.width() != w || target.height() != h) {
        const bool filter = target.linearFilter;
        // Assigned into the same object, so holders of the shared pointer see the new size; the
        // caller's filter choice is carried over.
        target = Texture2D(w, h, target.name());
        target.linearFilter = filter;
        target.mipmaps = false;
    }
    std::vector<std::uint8_t>& px = target.pixels();
    char error[256] = {};
    if (c.m.show(c.handle, px.data(), px.size(), error, sizeof error) != 1) {
        *why = error[0] ? error : "the clip's frame cannot be shown";
        return false;
    }
    target.MarkChanged();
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
    // Fail has already stopped playback if Open failed, so the old state is put back only on
    // success.
    if (Open()) _playing = playing;
}

void FfmpegVideoPlayer::ClearTarget() {
    _target->Fill(Color(0, 0, 0, 1));
    _target->MarkChanged();
}

void FfmpegVideoPlayer::Update(float deltaSeconds) {
    if (_errorPending) {
        // Cleared before the event, so a handler that calls Prepare can set new flags without
        // losing them.
        _errorPending = false;
        Log::Warning("Video: " + _error);
        errorReceived.Invoke(_error);
        return;
    }
    if (_preparedPending) {
        _preparedPending = false;
        prepareCompleted.Invoke();
    }
    // Looked at after prepareCompleted, whose handler may have started, stopped or replaced the
    // clip.
    if (!_playing || !_decoder) return;
    if (deltaSeconds > 0 && std::isfinite(deltaSeconds)) _time += static_cast<double>(deltaSeconds);
    std::string why;
    // With the clock at 0.10 and frames at 0.04, 0.08 and 0.12, two are shown and the third waits.
    // Past the limit the clock keeps its value, so the next Update goes on catching up.
    for (int i = 0; i < kMaxFramesPerUpdate; ++i) {
        Clip& d = *_decoder;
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
        if (!ShowAhead(&why)) {
            Fail(why);
            return;
        }
        _lastShown = shown;
    }
}

}  // namespace engine
