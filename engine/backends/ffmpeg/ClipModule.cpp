/*
 * Wraps FfmpegClipDecoder in a table of plain functions that pass the clip as an untyped pointer.
 * A clip from Open belongs to the caller until Close; in between, DecodeAhead fetches a frame,
 * Show delivers it and the getters read the decoder's state. Results travel as integers, and
 * reasons are copied into the caller's buffer.
 */
#include "engine/backends/ffmpeg/ClipModule.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "engine/backends/ffmpeg/FfmpegClip.h"

// Nothing thrown here may cross into the caller, which may be built apart from this code.
namespace engine {

namespace {

// Cuts the reason to fit and always terminates it: with a size of 8, "no video stream" arrives as
// "no vide". A null or empty buffer is left alone.
void Put(const std::string& why, char* error, std::size_t size) {
    if (!error || size == 0) return;
    const std::size_t n = std::min(why.size(), size - 1);
    std::memcpy(error, why.data(), n);
    error[n] = '\0';
}

FfmpegClipDecoder* Clip(void* clip) {
    return static_cast<FfmpegClipDecoder*>(clip);
}
const FfmpegClipDecoder* Clip(const void* clip) {
    return static_cast<const FfmpegClipDecoder*>(clip);
}

void* Open(const std::uint8_t* data, std::size_t size, const PdClipLimits* limits, char* error,
           std::size_t errorSize) {
    try {
        VideoLimits l;
        // Without limits from the caller, the defaults of VideoLimits hold.
        if (limits) {
            l.MaxSide = limits->maxSide;
            l.MaxDurationSeconds = limits->maxDurationSeconds;
            l.MaxBytes = limits->maxBytes;
        }
        auto* clip = new FfmpegClipDecoder();
        std::string why;
        if (!clip->Open(data, size, l, &why)) {
            delete clip;
            Put(why, error, errorSize);
            return nullptr;
        }
        return clip;
    } catch (const std::exception& e) {
        Put(e.what(), error, errorSize);
        return nullptr;
    }
}

// The clip is deleted on the side that allocated it, so the caller must not free it itself.
void Close(void* clip) {
    delete Clip(clip);
}

int DecodeAhead(void* clip, char* error, std::size_t errorSize) {
    try {
        std::string why;
        if (Clip(clip)->DecodeAhead(&why)) return 1;
        // False alone is ambiguous: an empty reason means the clip is over, any text means a
        // failure.
        if (why.empty()) return 0;
        Put(why, error, errorSize);
    } catch (const std::exception& e) {
        Put(e.what(), error, errorSize);
    }
    return -1;
}

int Show(void* clip, std::uint8_t* rgba, std::size_t bytes, char* error, std::size_t errorSize) {
    try {
        std::string why;
        if (Clip(clip)->Show(rgba, bytes, &why)) return 1;
        // No reason means there was no frame ahead, which is not an error.
        if (why.empty()) return 0;
        Put(why, error, errorSize);
    } catch (const std::exception& e) {
        Put(e.what(), error, errorSize);
    }
    return -1;
}

// The entries are matched by position, so their order must follow the fields of PdClipModule.
const PdClipModule kTable = {
    kClipModuleVersion,
    &Open,
    &Close,
    &DecodeAhead,
    &Show,
    [](const void* c) { return Clip(c)->Width(); },
    [](const void* c) { return Clip(c)->Height(); },
    [](const void* c) { return Clip(c)->HasAhead() ? 1 : 0; },
    [](const void* c) { return Clip(c)->AheadTime(); },
    [](const void* c) { return Clip(c)->FrameStep(); },
    [](const void* c) { return Clip(c)->Duration(); },
};

}  // namespace

const PdClipModule* LinkedClipModule() {
    return &kTable;
}

}  // namespace engine
