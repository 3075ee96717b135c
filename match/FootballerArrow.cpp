/*
 * Shows or hides an arrow and blinks it by easing its material colour to a target and back over
 * several frames. Blink runs one routine at a time, and both Hide and a new Blink end it and put
 * the initial colour back. That colour is read from the material once, at set-up, so set-up has to
 * come before the first blink.
 */
#include "match/FootballerArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routines.h"
#include "engine/routine/Waits.h"

namespace UI {

void FootballerArrow::SetRenderer(engine::Renderer* renderer) {
    _rend = renderer;
}

void FootballerArrow::Awake() {
    if (!_rend) _rend = GetComponentInChildren<engine::Renderer>(true);
    SetUpMaterial();
}

void FootballerArrow::Start() {
    SetUpMaterial();
}

void FootballerArrow::SetUpMaterial() {
    // Reached from Awake, Start and Blink. Leaving early keeps a mid-blink tint from being saved
    // as the initial colour.
    if (_mat) return;
    engine::Renderer* rend = _rend.get();
    if (!rend || !rend->sharedMaterial()) return;
    // The arrow's own copy, so a blink never tints another arrow.
    _mat = rend->material();
    _initialBlinkColor = _mat->color();
    _currBlinkColor = _initialBlinkColor;
}

void FootballerArrow::OnDestroy() {
    _mat.reset();
}

void FootballerArrow::Show() {
    gameObject()->SetActive(true);
}

void FootballerArrow::Hide() {
    StopBlink();
    gameObject()->SetActive(false);
}

bool FootballerArrow::IsBlinking() const {
    return _blinkCoroutine.IsRunning();
}

void FootballerArrow::StopBlink() {
    _blinkCoroutine.Stop();
    SetMaterialBlinkColor(_initialBlinkColor);
}

void FootballerArrow::Blink() {
    if (!_useBlink || !gameObject()->activeInHierarchy()) return;
    SetUpMaterial();
    StopBlink();
    _blinkCoroutine = engine::Routines::Start(this, BlinkRoutine());
}

void FootballerArrow::SetMaterialBlinkColor(engine::Color color) {
    if (color == _currBlinkColor) return;
    _currBlinkColor = color;
    if (_mat) _mat->SetColor(color);
}

engine::Routine FootballerArrow::BlinkRoutine() {
    float timer = _blinkInDuration;
    // A zero duration skips the loop and so the division. With 0.1 s, a 0.025 s frame leaves 0.075
    // and gives a blend of 0.25.
    while (timer > 0.0f) {
        SetMaterialBlinkColor(
            engine::Color::Lerp(_initialBlinkColor, _targetBlinkColor, 1.0f - timer / _blinkInDuration));
        co_await engine::NextFrame{};
        timer -= engine::Time::deltaTime();
    }
    timer = _blinkOutDuration;
    while (timer > 0.0f) {
        SetMaterialBlinkColor(
            engine::Color::Lerp(_targetBlinkColor, _initialBlinkColor, 1.0f - timer / _blinkOutDuration));
        co_await engine::NextFrame{};
        timer -= engine::Time::deltaTime();
    }
    // The writes in the loop stop short of a full blend, so the exact initial colour is set here.
    SetMaterialBlinkColor(_initialBlinkColor);
}

}  // namespace UI
