#pragma once
// The per-runtime entry point of rendering. A backend (GL, or the null one) is plugged in with
// SetBackend; from then on a Render-phase hook builds the frame's draw list and hands it over.
// The UI toolkit submits its draw lists each frame with SubmitUI, before the hook runs (any earlier
// phase, or the Render phase with an order below kRenderHookOrder). Submitted lists are read, not
// copied: they must stay unchanged until the frame is drawn. Without a backend nothing is built.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class RenderTexture;
class Texture2D;
struct UIDrawList;

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual void Render(const FrameDrawList& frame) = 0;
    // The colour of a render texture, or of the screen (null) as last drawn, rows top to bottom.
    virtual bool ReadPixels(const RenderTexture* target, Texture2D& out) = 0;
};

class RenderQueue {
public:
    static RenderQueue& Get();
    static constexpr int kRenderHookOrder = 1000;

    // A canvas's draw list for this frame. Screen-space lists (no world transform) are drawn over
    // everything by sorting order, then submission order. A world-space list's coordinates are the
    // canvas's local units, placed by the matrix; it is drawn among the transparent objects of every
    // camera drawing to the screen, or of `camera` only.
    void SubmitUI(const UIDrawList& list, const Matrix4x4* worldTransformOrNull, int sortingOrder = 0,
                  const Camera* camera = nullptr);
    size_t pendingUICount() const { return _ui.size(); }

    // Not owned; null unplugs. The backend must outlive its use or be unplugged first.
    void SetBackend(IRenderBackend* backend);
    IRenderBackend* backend() const { return _backend; }

    // Builds the frame and renders it now (the hook's work); drops the submitted UI.
    void RenderFrame();
    // The draw list of the last frame rendered.
    const FrameDrawList& lastFrame() const { return _frame; }

    RenderQueue() = default;
    ~RenderQueue();
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

private:
    IRenderBackend* _backend = nullptr;
    int _hook = 0;
    std::vector<UISubmission> _ui;
    FrameDrawList _frame;
    DrawListBuilder _builder;
};

}  // namespace engine
