/*
 * Shows or hides a reward panel and slides its arrow and right side between two places: where
 * Capture found them, and that place plus a shift. PlaceAt jumps and LaunchShiftEffect tweens by
 * the same formula, so both agree on the end points. Capture has to run first, with both parts at
 * rest, because the targets are counted from what it stored.
 */
#include "ui/reward/RewardStatePanel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace UI::Game {

using engine::Vector2;

void RewardStatePanel::Activate(bool value, RewardState) {
    gameObject()->SetActive(value);
}

void RewardShiftPanel::Capture() {
    if (auto* a = _arrow.get()) _initArrowPos = a->anchoredPosition();
    if (auto* r = _rightSide.get()) _initRightSidePos = r->anchoredPosition();
}

// With the default arrow shift of -400, progress 0 puts the arrow 400 units left of its captured
// place, 0.25 puts it 300 left and 1 puts it back.
void RewardShiftPanel::PlaceAt(float progress) {
    const float out = 1.0f - progress;
    if (auto* a = _arrow.get()) a->SetAnchoredPosition(_initArrowPos + _arrowShift * out);
    if (auto* r = _rightSide.get()) r->SetAnchoredPosition(_initRightSidePos + _rightSideShift * out);
}

engine::SequenceHandle RewardShiftPanel::LaunchShiftEffect(float toProgress, float duration,
                                                           engine::Ease ease) {
    const float out = 1.0f - toProgress;
    auto seq = engine::Tweens::Sequence().SetTarget(this);
    if (auto* a = _arrow.get())
        seq.Join(engine::Tweens::To([a] { return a->anchoredPosition(); },
                                    [a](Vector2 v) { a->SetAnchoredPosition(v); },
                                    _initArrowPos + _arrowShift * out, duration)
                     .SetEase(ease)
                     .SetTarget(a));
    if (auto* r = _rightSide.get())
        seq.Join(engine::Tweens::To([r] { return r->anchoredPosition(); },
                                    [r](Vector2 v) { r->SetAnchoredPosition(v); },
                                    _initRightSidePos + _rightSideShift * out, duration)
                     .SetEase(ease)
                     .SetTarget(r));
    return seq;
}

void RewardLockedPanel::Activate(bool value, RewardState state) {
    RewardStatePanel::Activate(value, state);
    // Hiding leaves the parts at rest for the next showing; UnlockedNow starts there too, so a
    // slide out has its full way to go.
    if (!value || state == RewardState::UnlockedNow) PlaceAt(1.0f);
}

void RewardUnlockedNowPanel::Activate(bool value, RewardState state) {
    RewardStatePanel::Activate(value, state);
    if (!value)
        PlaceAt(1.0f);
    else if (state == RewardState::UnlockedNow)
        PlaceAt(0.0f);
}

}  // namespace UI::Game
