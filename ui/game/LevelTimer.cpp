/*
 * Draws the remaining time and runs the low-time alarm. SetTimer updates fill, colours and seconds
 * and lets CheckAlarm switch the alarm on or off. The alarm's scaling is a tween, while LateUpdate
 * moves the background alpha, so the two share the background image: SetTimer writes its colour
 * and LateUpdate its alpha.
 */
#include "ui/game/LevelTimer.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace UI::Game {

void LevelTimer::SetImages(engine::Image* fill, engine::Image* background, engine::Text* secondsText) {
    _fillImage = fill;
    _fillBackground = background;
    _secondsText = secondsText;
    // The current colours become the full-time end of the blend, so the images should be passed in
    // before SetTimer has tinted them.
    if (fill) _initialFillColor = fill->color();
    if (background) _initialFillBackgroundColor = background->color();
}

void LevelTimer::SetFillRect(engine::RectTransform* rect) {
    _fillRect = rect;
}

float LevelTimer::FillAmount() const {
    engine::Image* fill = _fillImage.get();
    return fill ? fill->fillAmount() : 0.0f;
}

engine::Color LevelTimer::FillColor() const {
    engine::Image* fill = _fillImage.get();
    return fill ? fill->color() : engine::Color::clear();
}

float LevelTimer::BackgroundAlpha() const {
    engine::Image* bg = _fillBackground.get();
    return bg ? bg->color().a : 0.0f;
}

// With 3 of 12 seconds left, f is 0.25: a quarter-full bar whose colour is three quarters of the
// way to the alarm colour.
void LevelTimer::SetTimer(float levelTimeLeft, float levelDuration) {
    if (levelTimeLeft == _levelTimeLeft) return;
    _levelTimeLeft = levelTimeLeft;
    CheckAlarm(levelTimeLeft);
    // A level without a duration shows a full bar rather than NaN.
    float f = levelDuration > 0.0f ? levelTimeLeft / levelDuration : 1.0f;
    if (!std::isfinite(f)) f = 1.0f;
    f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    if (engine::Image* fill = _fillImage.get()) {
        fill->SetFillAmount(f);
        fill->SetColor(engine::Color::Lerp(_alarmTargetColor, _initialFillColor, f));
    }
    // Moving the right anchor to f makes the width follow the time.
    if (engine::RectTransform* rect = _fillRect.get()) rect->SetAnchorMax({f, 1.0f});
    if (engine::Image* bg = _fillBackground.get()) {
        engine::Color c = engine::Color::Lerp(_desiredFillBackgroundColor, _initialFillBackgroundColor, f);
        // Keeps the alpha the pulse has reached; the blended one would make it jump.
        c.a = bg->color().a;
        bg->SetColor(c);
    }
    if (engine::Text* text = _secondsText.get()) {
        // Rounds up, so 0.2 seconds still reads 1 and 0 appears only when time is up. The text is
        // rewritten only when the whole number changes.
        const int seconds = static_cast<int>(std::ceil(levelTimeLeft > 0.0f ? levelTimeLeft : 0.0f));
        if (seconds != _shownSeconds) {
            _shownSeconds = seconds;
            text->SetText(std::to_string(seconds));
        }
    }
}

// The comparison is strict: exactly _alarmTime left is not yet an alarm. Time added back above it
// ends the alarm.
void LevelTimer::CheckAlarm(float timeLeft) {
    if (!gameObject()->activeInHierarchy()) return;
    if (timeLeft < _alarmTime)
        StartAlarm();
    else
        StopAlarm();
}

void LevelTimer::StartAlarm() {
    // SetTimer gets here on each change below the limit; without this check the scale tween would
    // restart each time.
    if (_alarmStarted) return;
    _alarmStarted = true;
    _alarmSequenceNonLooped.Kill();
    _alarmSequenceNonLooped = engine::Tweens::Sequence().Append(
        engine::Tweens::Scale(transform(), _alarmTargetScale, _alarmCycleDuration));
    _backgroundAlphaToDest = true;
    _alternateColors = true;
    _backgroundZero = _backgroundZeroDest;
    _lateUpdates = true;
}

void LevelTimer::StopAlarm() {
    if (!_alarmStarted) return;
    _alarmStarted = false;
    _alarmSequenceNonLooped.Kill();
    ReturnToInitial();
}

// _lateUpdates is left on, so LateUpdate can bring the background alpha down to zero smoothly.
void LevelTimer::ReturnToInitial() {
    _alarmSequenceNonLooped =
        engine::Tweens::Sequence().Append(engine::Tweens::Scale(transform(), 1.0f, _alarmCycleDuration));
    _alternateColors = false;
    _backgroundAlphaToDest = false;
    _backgroundZero = 0.0f;
}

void LevelTimer::LateUpdate() {
    if (!_lateUpdates) return;
    engine::Image* bg = _fillBackground.get();
    if (!bg) return;
    engine::Color c = bg->color();
    float a = c.a;
    constexpr float kNear = 1e-3f;
    // The direction flips on reaching either end. By default alpha runs between 0.2 and 0.7 at 2
    // per second, a quarter of a second each way.
    if (_alternateColors) {
        if (_backgroundAlphaToDest && std::fabs(a - _backgroundAlphaDest) < kNear)
            _backgroundAlphaToDest = false;
        if (!_backgroundAlphaToDest && std::fabs(a - _backgroundZero) < kNear) _backgroundAlphaToDest = true;
    }
    const float target = _backgroundAlphaToDest ? _backgroundAlphaDest : _backgroundZero;
    const float step = _backgroundAlphaSpeed * engine::Time::deltaTime();
    // Snaps to the target when it is within one step, so a long frame cannot overshoot and the
    // flip test above is met.
    a = std::fabs(target - a) <= step ? target : a + (target > a ? step : -step);
    c.a = a;
    bg->SetColor(c);
}

void LevelTimer::OnDisable() {
    _lateUpdates = false;
}

}  // namespace UI::Game
