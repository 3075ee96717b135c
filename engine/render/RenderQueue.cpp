/*
 * Gathers UI submissions during the frame, then turns them into one draw list and passes it to the
 * backend from a Render-phase hook.
 */
#include "engine/render/RenderQueue.h"

#include "engine/core/Runtime.h"

namespace engine {

RenderQueue& RenderQueue::Get() {
    return Runtime::Current().State<RenderQueue>();
}

RenderQueue::~RenderQueue() = default;

void RenderQueue::SubmitUI(const UIDrawList& list, const Matrix4x4* worldTransformOrNull, int sortingOrder,
                           const Camera* camera) {
    if (!_backend) return;
    UISubmission s;
    s.list = &list;
    s.worldSpace = worldTransformOrNull != nullptr;
    if (worldTransformOrNull) s.world = *worldTransformOrNull;
    s.camera = camera;
    s.sortingOrder = sortingOrder;
    _ui.push_back(s);
}

void RenderQueue::SetBackend(IRenderBackend* backend) {
    _backend = backend;
    if (!_backend) _ui.clear();
    // The hook is added once, with the first backend. Later swaps reuse it, and while unplugged it
    // only empties the submissions.
    if (_backend && _hook == 0) {
        _hook = Runtime::Current().AddHook(FramePhase::Render, kRenderHookOrder, [this] { RenderFrame(); });
    }
}

void RenderQueue::RenderFrame() {
    if (!_backend) {
        _ui.clear();
        return;
    }
    _builder.Build(_ui, _frame);
    // The entries hold bare pointers to the callers' lists, so none may stay for the next frame.
    _ui.clear();
    _backend->Render(_frame);
}

}  // namespace engine
