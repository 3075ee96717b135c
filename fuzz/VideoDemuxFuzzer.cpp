// libFuzzer target for opening and decoding a banner's clip: any bytes give an error or frames,
// within the limits, and never a crash, a hang or a read outside the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/backends/ffmpeg/FfmpegClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::VideoLimits limits;
    limits.MaxSide = 64;  // small targets: the fuzzer is after the demuxing, not the scaling
    std::string error;
    const int frames = engine::DecodeWholeClip(data, size, limits, &error);
    if (frames < 0 && error.empty()) __builtin_trap();
    if (frames > 600) __builtin_trap();
    return 0;
}
