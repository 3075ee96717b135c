/*
 * Runs an endless wait-then-spin routine on its own transform; stopping has to end both the
 * routine and the tween it awaits, because the tween turns the transform by itself.
 */
#include "meta/previews/MainMenuPreviewArrow.h"

#include "engine/core/Transform.h"
#include "engine/routine/Routines.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tweens.h"
#include "pitch/CosmeticRandom.h"

namespace Previews {

void MainMenuPreviewArrow::Awake() {
    // Has to be stored before the first spin, since ResetToInitial puts back whatever is kept
    // here.
    _initialRot = transform()->localRotation();
}

void MainMenuPreviewArrow::StartFlow() {
    if (_flowCor.IsRunning()) _flowCor.Stop();
    _flowCor = engine::Routines::Start(this, Flow());
}

void MainMenuPreviewArrow::StopFlow() {
    if (_flowCor.IsRunning()) _flowCor.Stop();
    if (_rotTw.IsActive()) _rotTw.Kill();
}

void MainMenuPreviewArrow::ResetToInitial() {
    transform()->SetLocalRotation(_initialRot);
}

engine::Routine MainMenuPreviewArrow::Flow() {
    for (;;) {
        co_await engine::WaitForSeconds(Effects::CosmeticRandom().Range(_periodMin, _periodMax));
        // Speed-based, so the duration argument counts as degrees per second: 360 degrees at 270
        // take about 1.33 seconds.
        _rotTw = engine::Tweens::LocalRotate(transform(), {0.0f, 360.0f, 0.0f}, _rotSpeed,
                                             engine::RotateMode::FastBeyond360)
                     .SetRelative()
                     .SetSpeedBased()
                     .SetEase(_rotEase);
        co_await _rotTw;
    }
}

}  // namespace Previews
