/*
 * A coroutine splits each blink into two halves, one tween to the blink colour and one to
 * _defaultColor, and waits out each half before going on. With 0.3 and two blinks that is four
 * tweens of 0.15 s, 0.6 s in all.
 */
#include "ui/widgets/BlinkAnimation.h"

#include "engine/routine/Routines.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace UI {

void BlinkAnimation::Launch() {
    engine::Routines::Start(this, LaunchCor());
}

engine::Routine BlinkAnimation::LaunchCor() {
    const float half = _blinkDuration * 0.5f;
    for (int i = 0; i < _blinkAmount; ++i) {
        engine::Graphic* g = _image.get();
        if (!g) co_return;
        engine::Tweens::To([g] { return g->color(); }, [g](engine::Color c) { g->SetColor(c); }, _blinkColor,
                           half)
            .SetTarget(g);
        co_await engine::WaitForSeconds(half);
        // The graphic may have gone during the wait, so the reference is read again before the
        // next tween captures its raw pointer.
        g = _image.get();
        if (!g) co_return;
        engine::Tweens::To([g] { return g->color(); }, [g](engine::Color c) { g->SetColor(c); },
                           _defaultColor, half)
            .SetTarget(g);
        co_await engine::WaitForSeconds(half);
    }
}

}  // namespace UI
