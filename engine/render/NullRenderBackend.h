#pragma once
// A backend for headless runs: it draws nothing, but counts what it was given so tests can check
// that things would be drawn (and how many calls that would take).
#include "engine/render/RenderQueue.h"

namespace engine {

class NullRenderBackend : public IRenderBackend {
public:
    struct Counts {
        int frames = 0;
        int passes = 0;
        int drawCalls = 0;  // opaque batches + transparent entries + one per pass with shadows
        int instances = 0;  // opaque items
        int transparentEntries = 0;
        int shadows = 0;
        int particles = 0;
        int uiLists = 0;
        int uiQuads = 0;
        int uiTexts = 0;
    };
    void Render(const FrameDrawList& frame) override;
    bool ReadPixels(const RenderTexture*, Texture2D&) override { return false; }
    // Of the last frame, and added up over all frames.
    const Counts& last() const { return _last; }
    const Counts& total() const { return _total; }

private:
    Counts _last, _total;
};

}  // namespace engine
