#pragma once
// Builds each frame's draw lists, one per enabled root canvas: world-space canvases first (the
// renderer draws them in the 3D scene with their world matrix), then overlays in sorting order.
// Lists are kept and refilled, so a steady UI allocates nothing once warm.
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UIDrawList.h"

namespace engine {

class Canvas;

struct UICanvasDrawList {
    const Canvas* canvas = nullptr;  // valid during the frame it was built in
    bool worldSpace = false;
    int sortingOrder = 0;
    Matrix4x4 world;  // canvas-local to world, for world-space lists
    UIDrawList list;
    const Matrix4x4* worldOrNull() const { return worldSpace ? &world : nullptr; }
};

class UIRenderer {
public:
    static UIRenderer& current();
    // Submission runs in the Render phase at this order, before the renderer draws.
    static constexpr int kRenderHookOrder = -100;

    // Builds the lists of the current runtime.
    static std::span<const UICanvasDrawList> BuildDrawLists() { return current().Build(); }
    std::span<const UICanvasDrawList> Build();

    // Where each frame's lists go (the render queue); setting one hooks the UI into the frame.
    using SubmitFunction = std::function<void(const UIDrawList& list, const Matrix4x4* worldOrNull)>;
    static void SetSubmitFunction(SubmitFunction fn);

private:
    void BuildCanvas(Canvas& canvas, UICanvasDrawList& out);
    std::vector<UICanvasDrawList> _lists;
    std::vector<Canvas*> _canvases;
    SubmitFunction _submit;
    bool _hooked = false;
};

}  // namespace engine
