#pragma once
// Scale animation of a player model. The squash on kicks (Oblate) only stops what runs: the game
// plays none.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/tween/TweenHandle.h"

namespace ScaleAnimator {

class ScaleAnimator : public engine::Component {
public:
    void Init();
    // Scales x, y and z together to `endValue` over `duration` (ease OutQuad, scaled time).
    engine::SequenceHandle Scale(engine::Vector3 endValue, float duration);
    void Stop();
    void Oblate();

    engine::Vector3 InitialScale() const { return _initialScale; }
    engine::Vector3 OblateMultiplier() const { return _oblateMultiplier; }
    float OblateInDuration() const { return _oblateInDuration; }

private:
    engine::Vector3 _oblateMultiplier{1.2f, 0.8f, 1.2f};
    float _oblateInDuration = 0.2f;
    engine::Ref<engine::Transform> _scaledTr;
    engine::Vector3 _initialScale = engine::Vector3::one();
    engine::SequenceHandle _oblateSeq;
    engine::RoutineHandle _scaleCoroutine;
    engine::SequenceHandle _scaleSequence;
};

}  // namespace ScaleAnimator
