/*
 * Each system update compares the screen size with the cached one and, when it has changed,
 * samples the curve at width / height and writes only the y of the position chosen by currentMode.
 */
#include "ui/widgets/AspectCurveChanger.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace UI {

void AspectCurveChanger::Awake() {
    if (!cachedRect) cachedRect = GetComponent<engine::RectTransform>();
    if (!cachedTrans) cachedTrans = transform();
}

void AspectCurveChanger::OnSystemUpdate(float) {
    const int w = engine::Application::screenWidth(), h = engine::Application::screenHeight();
    if (w == _cachedWidth && h == _cachedHeight) return;
    // Stored before the height check, so a size with no height is skipped once and the next real
    // size still counts as a change.
    _cachedWidth = w;
    _cachedHeight = h;
    if (h <= 0) return;
    // A 1080 x 2400 screen samples the curve at 0.45; without the casts, integer division would
    // give 0.
    const float y = aspectConfig.Evaluate(static_cast<float>(w) / static_cast<float>(h));
    if (currentMode == Mode::LocalPosY) {
        if (auto* t = cachedTrans.get()) {
            auto p = t->localPosition();
            p.y = y;
            t->SetLocalPosition(p);
        }
    } else if (auto* r = cachedRect.get()) {
        auto p = r->anchoredPosition();
        p.y = y;
        r->SetAnchoredPosition(p);
    }
}

}  // namespace UI
