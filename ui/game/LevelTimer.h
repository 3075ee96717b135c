#pragma once
// The level's time bar: the fill shows the time left and blends to red as it runs out; below the
// alarm time the bar grows and its background pulses.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace UI::Game {

class LevelTimer : public engine::Component {
public:
    float _alarmTime = 5.0f;
    engine::Vector3 _alarmTargetScale{1.3f, 1.3f, 1.3f};
    engine::Color _alarmTargetColor = engine::Color::red();
    float _alarmCycleDuration = 0.5f;
    engine::Color _initialFillColor = engine::Color::white();
    engine::Color _initialFillBackgroundColor = engine::Color::black();
    engine::Color _desiredFillBackgroundColor = engine::Color::red();
    float _backgroundAlphaSpeed = 2.0f;
    float _backgroundAlphaDest = 0.7f;
    float _backgroundZeroDest = 0.2f;

    void SetImages(engine::Image* fill, engine::Image* background, engine::Text* secondsText);
    // A rounded bar shows the time left by its width rather than by a cut fill.
    void SetFillRect(engine::RectTransform* rect);

    void SetTimer(float levelTimeLeft, float levelDuration);
    void StopAlarm();
    void CheckAlarm(float timeLeft);
    void StartAlarm();
    void ReturnToInitial();

    bool AlarmStarted() const { return _alarmStarted; }
    float FillAmount() const;
    engine::Color FillColor() const;
    float BackgroundAlpha() const;

    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Image> _fillImage;
    engine::Ref<engine::Image> _fillBackground;
    engine::Ref<engine::Text> _secondsText;
    engine::Ref<engine::RectTransform> _fillRect;
    bool _alarmStarted = false;
    bool _alternateColors = false;
    bool _lateUpdates = false;
    float _levelTimeLeft = -1.0f;
    float _backgroundZero = 0.0f;
    bool _backgroundAlphaToDest = false;
    int _shownSeconds = -1;
    engine::TweenHandle _alarmSequenceNonLooped;
};

}  // namespace UI::Game
