#pragma once
// The main loop in a browser page: the browser calls each frame (requestAnimationFrame), so starting
// the loop returns at once and the caller keeps what the frames use alive for the page's life.
// Each frame is what RunGameLoop's is: platform events, the runtime's tick (which renders), onFrame.
#include <string>

#include "engine/backends/GameLoop.h"

namespace engine {

// How long the last frames took to compute (the tick and onFrame; the browser's own drawing and the
// wait for the next frame are not counted), in milliseconds.
struct BrowserFrameStats {
    int frames = 0;
    double lastMs = 0.0;
    double meanMs = 0.0;  // over the frames since ResetBrowserFrameStats
    double maxMs = 0.0;
    int counted = 0;
};

// False with a reason when the window (the page's canvas) or WebGL 2 cannot be had.
bool StartBrowserLoop(const GameLoopOptions& options, std::string* error = nullptr);
const BrowserFrameStats& GetBrowserFrameStats();
void ResetBrowserFrameStats();

}  // namespace engine
