#include "engine/backends/ffmpeg/FfmpegVideoPlayer.h"

// A build without FFmpeg (PD_VIDEO off: the browser's): nothing is installed, so every player is the
// runtime's failing one and the game shows what it shows when a clip cannot be played.
namespace engine {

void FfmpegVideoPlayer::Install() {}
void FfmpegVideoPlayer::PreloadModule() {}

}  // namespace engine
