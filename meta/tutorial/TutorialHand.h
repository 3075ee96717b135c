#pragma once
// The pulsing hand of the tutorial: it grows in, then presses again and again, and a ring spreads
// under the finger at each press. It runs on real time, so it keeps moving while the game is frozen.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace Tutorial {

class TutorialHand : public engine::Component {
public:
    float _fadeInDuration = 0.5f;
    float _handScaleMinFactor = 0.4f;
    float _handScaleDownDuration = 0.3f;
    float _handScaleUpDuration = 0.3f;
    float _normTimeOfTapZoneEffectStart = 0.6f;
    float _tapZoneScaleUpDuration = 0.3f;
    float _tapZoneFadeOutDuration = 0.3f;
    engine::Ref<engine::RectTransform> _handRTr;
    engine::Ref<engine::RectTransform> _tapZoneRTr;
    engine::Ref<engine::Image> _tapZoneImg;
    engine::Ref<engine::RectTransform> _rTr;

    void Activate(engine::Vector2 anchPos);
    void Deactivate();
    // Moves the hand without restarting its pulse.
    void MoveTo(engine::Vector2 anchPos);
    bool IsActive() const;

private:
    void Init();
    void ResetParts();
    void LaunchEffect();

    bool _initialized = false;
    engine::SequenceHandle _mainSeq, _handSeq, _tapZoneSeq;
    std::function<void()> _tapZoneResetCallback;
    std::function<void()> _tapZoneLaunchEffectCallback;
    engine::Vector3 _initialHandScale = engine::Vector3::one();
    engine::Vector3 _initialTapZoneScale = engine::Vector3::one();
};

}  // namespace Tutorial
