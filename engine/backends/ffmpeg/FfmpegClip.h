#pragma once
// One clip opened from memory: a bounded reader over the bytes, the demuxer (a few containers
// only), the decoder (a few codecs, no threads) and the scaler into RGBA pixels. It uses nothing of
// the engine's but the limits, so it can live in the video module (see ClipModule.h); the player
// drives it frame by frame through that module, the fuzzer over whole inputs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/video/VideoPlayer.h"

namespace engine {

class FfmpegClipDecoder {
public:
    FfmpegClipDecoder();
    ~FfmpegClipDecoder();
    FfmpegClipDecoder(const FfmpegClipDecoder&) = delete;
    FfmpegClipDecoder& operator=(const FfmpegClipDecoder&) = delete;

    // False with the reason when the bytes are not a clip we play. The bytes must outlive this.
    bool Open(const std::uint8_t* data, std::size_t size, const VideoLimits& limits, std::string* error);
    // Decodes the next frame ahead; false at the end (error empty) or on an error.
    bool DecodeAhead(std::string* error);
    // Scales the frame decoded ahead into `rgba`: Width() * Height() pixels, rows top to bottom.
    bool Show(std::uint8_t* rgba, std::size_t bytes, std::string* error);
    // The clip's size fitted into the limits (known once open).
    int Width() const;
    int Height() const;

    bool HasAhead() const;
    double AheadTime() const;
    double FrameStep() const;
    double Duration() const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

// Every frame of a clip in these bytes, decoded and dropped: the entry point the fuzzer drives.
// Returns the number of frames, or -1 with the reason.
int DecodeWholeClip(const std::uint8_t* data, std::size_t size, const VideoLimits& limits,
                    std::string* error);

}  // namespace engine
