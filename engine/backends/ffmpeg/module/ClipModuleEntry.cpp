// The entry of pitchdash-video.so, the one symbol the module exports (everything else is hidden).
#include "engine/backends/ffmpeg/ClipModule.h"

extern "C" __attribute__((visibility("default"))) const PdClipModule* pd_clip_module() {
    return engine::LinkedClipModule();
}
