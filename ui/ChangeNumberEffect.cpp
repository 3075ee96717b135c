/*
 * Counts a number label towards new targets by letting coroutines add small steps to one shared
 * double. PlayNumberEffect records the target in _exactValue at once and starts Count with the
 * difference, while Show rounds the running value and writes the text only on change. OnEnable
 * captures the resting scale and colour that the pulse works from and RestoreLook returns to.
 */
#include "ui/ChangeNumberEffect.h"

#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routines.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Text.h"
#include "pitch/SoundCues.h"

namespace UI {

void ChangeNumberEffect::Awake() {
    if (!textMesh) textMesh = GetComponent<engine::Text>();
}

void ChangeNumberEffect::OnEnable() {
    if (auto* s = _scaleTr.get()) _initialScale = s->localScale();
    if (auto* t = textMesh.get()) _initialColor = t->color();
    _captured = true;
}

// Counts stop before the value and look are settled, so the label rests on the last target and the
// next OnEnable captures an unpulsed look.
void ChangeNumberEffect::OnDisable() {
    engine::Routines::StopAll(this);
    _numberValue = static_cast<double>(_exactValue);
    Show(_numberValue);
    RestoreLook();
}

void ChangeNumberEffect::Init(int64_t value) {
    engine::Routines::StopAll(this);
    // Before the first OnEnable the stored scale and colour are only defaults, and restoring them
    // would overwrite the authored look.
    if (_captured) RestoreLook();
    _exactValue = value;
    _numberValue = static_cast<double>(value);
    Show(_numberValue);
}

void ChangeNumberEffect::PlayNumberEffect(int64_t target, float duration, bool highlight) {
    // Measured from the last target, not the number on screen: with 0 to 100 still running, a
    // target of 150 adds 50, and both counts together end at 150.
    const double addition = static_cast<double>(target) - static_cast<double>(_exactValue);
    _exactValue = target;
    if (isActiveAndEnabled()) {
        engine::Routines::Start(this, Count(addition, duration, highlight));
    } else {
        _numberValue = static_cast<double>(target);
        Show(_numberValue);
    }
}

double ChangeNumberEffect::Curve(float t) const {
    if (effectCurve.length() == 0) return std::clamp(static_cast<double>(t), 0.0, 1.0);
    return effectCurve.Evaluate(t);
}

// With duration 2, up 0.1 and down 0.2, timer 0.05 gives 0.5, the middle gives 1, and 1.9 gives
// 0.5 again.
float ChangeNumberEffect::Envelope(float timer, float duration, float up, float down) {
    if (up > 0.0f && timer < up) return timer / up;
    const float left = duration - timer;
    if (down > 0.0f && left < down) return std::max(0.0f, left / down);
    return 1.0f;
}

engine::Routine ChangeNumberEffect::Count(double addition, float duration, bool highlight) {
    float timer = 0.0f;
    double sum = 0.0;
    const engine::Vector3 span = _initialScale * (_scaleFactor - 1.0f);
    while (timer < duration) {
        const float dt = useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
        const float t = timer / duration;
        // Adding the curve's increment rather than setting a value lets overlapping counts share
        // _numberValue. Without keys, duration 2, dt 0.5 and addition 100 give 25 per frame.
        const double step = (Curve(t + dt / duration) - Curve(t)) * addition;
        sum += step;
        _numberValue += step;
        if (_useScaleEffect) {
            if (auto* s = _scaleTr.get())
                s->SetLocalScale(_initialScale +
                                 span * Envelope(timer, duration, _scaleUpDuration, _scaleDownDuration));
        }
        if (highlight) {
            if (auto* text = textMesh.get()) {
                const float k = Envelope(timer, duration, _highlightDuration, _highlightBackDuration);
                text->SetColor(engine::Color::Lerp(_initialColor, _highlightColor, k));
            }
        }
        // Each number the count moves on to ticks; the sound bank thins ticks that come too fast.
        if (Show(_numberValue)) Sounds::Cues::Counter();
        timer += dt;
        co_await engine::NextFrame{};
    }
    RestoreLook();
    // Adds what the frames missed or overshot; a duration of zero or less skips the loop, so the
    // whole addition lands here.
    _numberValue += addition - sum;
    if (Show(_numberValue)) Sounds::Cues::Counter();
}

bool ChangeNumberEffect::Show(double value) {
    const int64_t shown = static_cast<int64_t>(std::llround(value));
    if (shown == _prevNumberValueInt) return false;  // no re-layout of an unchanged label
    _prevNumberValueInt = shown;
    auto* text = textMesh.get();
    if (!text) return true;
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, shown);
    text->SetText(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
    return true;
}

void ChangeNumberEffect::RestoreLook() {
    if (_useScaleEffect) {
        if (auto* s = _scaleTr.get()) s->SetLocalScale(_initialScale);
    }
    if (auto* text = textMesh.get()) text->SetColor(_initialColor);
}

}  // namespace UI
