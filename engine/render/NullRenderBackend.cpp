/*
 * Tallies each frame instead of drawing it. Render fills a fresh set of counts, stores it as the
 * last frame and adds it to the running totals, so a new counter needs a line in both steps.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/render/UIDrawList.h"

namespace engine {

void NullRenderBackend::Render(const FrameDrawList& frame) {
    Counts c;
    c.frames = 1;
    c.passes = static_cast<int>(frame.passes.size());
    for (const CameraPass& p : frame.passes) {
        // However many shadow casters a pass has, they add one call: 3 opaque, 2 transparent and 5
        // shadows make 6. UI is counted apart.
        c.drawCalls += static_cast<int>(p.opaqueCount + p.transparentCount) + (p.shadowCount > 0 ? 1 : 0);
        c.shadows += static_cast<int>(p.shadowCount);
        c.transparentEntries += static_cast<int>(p.transparentCount);
    }
    c.instances = frame.stats.opaqueItems;
    c.particles = frame.stats.particles;
    auto countUI = [&](const UISubmission& s) {
        ++c.uiLists;
        c.uiQuads += static_cast<int>(s.list->quads.size());
        c.uiTexts += static_cast<int>(s.list->texts.size());
    };
    for (const UISubmission& s : frame.screenUI)
        countUI(s);
    for (const UISubmission& s : frame.worldUI)
        countUI(s);
    _last = c;
    _total.frames += c.frames;
    _total.passes += c.passes;
    _total.drawCalls += c.drawCalls;
    _total.instances += c.instances;
    _total.transparentEntries += c.transparentEntries;
    _total.shadows += c.shadows;
    _total.particles += c.particles;
    _total.uiLists += c.uiLists;
    _total.uiQuads += c.uiQuads;
    _total.uiTexts += c.uiTexts;
}

}  // namespace engine
