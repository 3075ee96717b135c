/*
 * Builds a draw list for each active root canvas in the Render phase and hands it to the submit
 * function. Build orders the canvases, and BuildCanvas walks each one, letting graphics write into
 * the list and selectables refresh their state on the same pass. The lists are reused, so the span
 * from Build is good only until the next Build.
 */
#include "engine/ui/UIRenderer.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/UIRegistry.h"

namespace engine {

UIRenderer& UIRenderer::current() {
    return Runtime::Current().State<UIRenderer>();
}

void UIRenderer::SetSubmitFunction(SubmitFunction fn) {
    UIRenderer& r = current();
    r._submit = std::move(fn);
    // The hook is added once and reads _submit on every run, so later calls just swap the
    // function, and an empty one stops the building too.
    if (r._hooked) return;
    r._hooked = true;
    UIRenderer* p = &r;
    Runtime::Current().AddHook(FramePhase::Render, kRenderHookOrder, [p] {
        if (!p->_submit) return;
        for (const UICanvasDrawList& l : p->Build())
            p->_submit(l.list, l.worldOrNull());
    });
}

std::span<const UICanvasDrawList> UIRenderer::Build() {
    UIRegistry::Get().SortedRootCanvases(_canvases);
    size_t n = 0;
    // World-space canvases go out first and the rest after them, each set keeping its sorted
    // order.
    for (int pass = 0; pass < 2; ++pass) {
        bool wantWorld = pass == 0;
        for (Canvas* c : _canvases) {
            if (c->isWorldSpace() != wantWorld) continue;
            if (_lists.size() <= n) _lists.emplace_back();
            BuildCanvas(*c, _lists[n++]);
        }
    }
    // Limited to n, as _lists never shrinks and may hold lists from a frame with more canvases.
    return {_lists.data(), n};
}

void UIRenderer::BuildCanvas(Canvas& canvas, UICanvasDrawList& out) {
    out.canvas = &canvas;
    out.worldSpace = canvas.isWorldSpace();
    out.sortingOrder = canvas.sortingOrder();
    out.world = canvas.transform()->localToWorldMatrix();
    UIDrawList& list = out.list;
    list.quads.clear();
    list.commands.clear();
    if (out.worldSpace) {
        Rect r = canvas.rectTransform() ? canvas.rectTransform()->rect() : Rect{};
        // A world-space list is sized by the canvas's own rectangle instead of the screen; a width
        // of 99.6 becomes 100.
        list.targetWidth = static_cast<int>(std::lround(r.width));
        list.targetHeight = static_cast<int>(std::lround(r.height));
    } else {
        list.targetWidth = Application::screenWidth();
        list.targetHeight = Application::screenHeight();
    }
    UIDrawContext ctx;
    ctx.list = &list;
    ctx.listFromWorld = ListFromWorld(canvas);
    WalkCanvas(
        canvas, ctx.listFromWorld,
        [&ctx](Graphic& g, const UIWalkState& st) {
            // One context serves the whole walk, so alpha and clip are set again before each
            // graphic draws.
            ctx.alpha = st.alpha;
            ctx.hasClip = st.hasClip;
            ctx.clip = st.clip;
            g.PopulateDraw(ctx);
        },
        [](Selectable& s, const UIWalkState& st) { s.RefreshState(st.interactable); });
    // Texts are not cleared at the start like quads. If the last build left 5 runs and this one
    // used 3, the 2 left over move to the spares.
    while (list.texts.size() > ctx.textCount) {
        list.spareTexts.push_back(std::move(list.texts.back()));
        list.texts.pop_back();
    }
}

}  // namespace engine
