/*
 * Tweens a transform's three scale axes in one joined sequence and can cut that animation short.
 * Init records the target and its starting scale; Scale keeps the handle that Stop later kills.
 */
#include "pitch/ScaleAnimator.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace ScaleAnimator {

void ScaleAnimator::Init() {
    _scaledTr = transform();
    _initialScale = transform()->localScale();
}

engine::SequenceHandle ScaleAnimator::Scale(engine::Vector3 endValue, float duration) {
    engine::Transform* t = _scaledTr.get();
    // Without a prior Init, Scale falls back on the component's own transform.
    if (!t) t = transform();
    _scaleSequence = engine::Tweens::Sequence()
                         .Join(engine::Tweens::ScaleX(t, endValue.x, duration))
                         .Join(engine::Tweens::ScaleY(t, endValue.y, duration))
                         .Join(engine::Tweens::ScaleZ(t, endValue.z, duration));
    return _scaleSequence;
}

void ScaleAnimator::Stop() {
    _scaleSequence.Kill();
    _scaleCoroutine.Stop();
}

void ScaleAnimator::Oblate() {
    Stop();
}

}  // namespace ScaleAnimator
