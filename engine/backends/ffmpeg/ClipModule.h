#pragma once
// What the video module (pitchdash-video.so beside the game, loaded at the first clip) hands the
// game: plain C functions over an opaque clip. The two sides share no C++ object, allocator or
// exception, so the game starts without FFmpeg's libraries and loads them only when a clip plays.
// Change kClipModuleVersion with any change to this table.
#include <cstddef>
#include <cstdint>

extern "C" {

struct PdClipLimits {
    int maxSide;
    double maxDurationSeconds;
    std::size_t maxBytes;
};

// Every `error` buffer is written with a terminated reason when the call fails.
struct PdClipModule {
    std::uint32_t version;
    // Null when the bytes are not a clip we play. The bytes must outlive the clip.
    void* (*open)(const std::uint8_t* data, std::size_t size, const PdClipLimits* limits, char* error,
                  std::size_t errorSize);
    void (*close)(void* clip);
    // 1: a frame is decoded ahead; 0: the end; -1: an error.
    int (*decodeAhead)(void* clip, char* error, std::size_t errorSize);
    // Scales the frame decoded ahead into `rgba` (width * height * 4 bytes): 1, 0 without a frame
    // ahead, or -1 on an error.
    int (*show)(void* clip, std::uint8_t* rgba, std::size_t bytes, char* error, std::size_t errorSize);
    int (*width)(const void* clip);
    int (*height)(const void* clip);
    int (*hasAhead)(const void* clip);
    double (*aheadTime)(const void* clip);
    double (*frameStep)(const void* clip);
    double (*duration)(const void* clip);
};

// The module's one exported function.
using PdClipModuleEntry = const PdClipModule* (*)();
}

namespace engine {

inline constexpr std::uint32_t kClipModuleVersion = 1;
inline constexpr const char* kClipModuleEntry = "pd_clip_module";
inline constexpr const char* kClipModuleFile = "pitchdash-video.so";

// The table over the decoder linked into this binary: the module's own, and the one that tests
// and tools linking FFmpeg directly hand to UseClipModule.
const PdClipModule* LinkedClipModule();

}  // namespace engine
