#pragma once
// Per-runtime bookkeeping of the UI toolkit: the enabled canvases and the counters that tell cached
// lookups when a component they might have missed has appeared.
#include <cstdint>
#include <vector>

#include "engine/ui/UICamera.h"

namespace engine {

class Canvas;

struct UIRegistry {
    static UIRegistry& Get();
    UIRegistry();
    // Room for this many root canvases, asked for by the game at start-up so sorting them in play
    // allocates nothing.
    void Reserve(size_t canvases);

    std::vector<Canvas*> canvases;  // enabled, in enable order
    uint32_t rectTransformEpoch = 0;
    uint32_t canvasEpoch = 0;
    uint32_t scalerEpoch = 0;
    UICameraFunctions defaultCamera;

    // Root canvases that draw, in draw order: by sorting order, then scene and hierarchy order.
    // World-space canvases come first in `out`'s order only by the same key; callers split them.
    void SortedRootCanvases(std::vector<Canvas*>& out);

private:
    struct Entry {
        Canvas* canvas;
        int sortingOrder;
        int sceneRank;
        std::vector<int> path;
    };
    std::vector<Entry> _scratch;
};

}  // namespace engine
