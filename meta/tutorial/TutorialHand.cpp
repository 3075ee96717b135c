/*
 * Plays the hand from three sequences: the main one grows the hand and then starts the looping
 * press, and each press launches the ring's own sequence. Activate and Deactivate both kill all
 * three and reset the parts, so either can be called in any state.
 */
#include "meta/tutorial/TutorialHand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace Tutorial {

// Runs once: a second pass would read scales already shrunk to zero, and the hand could not grow
// back.
void TutorialHand::Init() {
    if (_initialized) return;
    _initialized = true;
    if (auto* h = _handRTr.get()) _initialHandScale = h->transform()->localScale();
    if (auto* r = _tapZoneRTr.get()) _initialTapZoneScale = r->transform()->localScale();
    // The ring is hidden by its zero scale, not by its alpha, which goes back to 1 ready for the
    // next fade.
    _tapZoneResetCallback = [this] {
        if (auto* r = _tapZoneRTr.get()) r->transform()->SetLocalScale(engine::Vector3::zero());
        if (auto* img = _tapZoneImg.get()) {
            engine::Color c = img->color();
            c.a = 1.0f;
            img->SetColor(c);
        }
    };
    // Cuts off a ring that is still playing. With the defaults a ring lasts 0.3 s and presses come
    // every 0.6 s, but longer durations would overlap.
    _tapZoneLaunchEffectCallback = [this] {
        _tapZoneSeq.Kill();
        if (_tapZoneResetCallback) _tapZoneResetCallback();
        auto* r = _tapZoneRTr.get();
        auto* img = _tapZoneImg.get();
        if (!r || !img) return;
        _tapZoneSeq =
            engine::Tweens::Sequence()
                .Append(engine::Tweens::Scale(r->transform(), _initialTapZoneScale, _tapZoneScaleUpDuration))
                .Join(engine::UITweens::FadeAlpha(img, 0.0f, _tapZoneFadeOutDuration))
                .AppendCallback(_tapZoneResetCallback)
                .SetUpdate(true)
                .SetTarget(this);
    };
}

void TutorialHand::ResetParts() {
    if (auto* h = _handRTr.get()) h->transform()->SetLocalScale(engine::Vector3::zero());
    if (_tapZoneResetCallback) _tapZoneResetCallback();
}

void TutorialHand::Activate(engine::Vector2 anchPos) {
    Init();
    _mainSeq.Kill();
    _handSeq.Kill();
    _tapZoneSeq.Kill();
    ResetParts();
    gameObject()->SetActive(true);
    MoveTo(anchPos);
    LaunchEffect();
}

void TutorialHand::MoveTo(engine::Vector2 anchPos) {
    if (auto* rt = _rTr.get()) rt->SetAnchoredPosition(anchPos);
}

void TutorialHand::Deactivate() {
    // The template scales are taken before the first reset shrinks them.
    Init();
    _mainSeq.Kill();
    _handSeq.Kill();
    _tapZoneSeq.Kill();
    ResetParts();
    gameObject()->SetActive(false);
}

bool TutorialHand::IsActive() const {
    return gameObject()->activeSelf();
}

// The press is built paused and waits for the grow-in to end, since both drive the same scale.
// With the defaults the hand shrinks to 0.4 of its size in 0.3 s, the ring starts at 0.3 * 0.6 =
// 0.18 s, and the hand is full size again at 0.6 s.
void TutorialHand::LaunchEffect() {
    engine::RectTransform* hand = _handRTr.get();
    if (!hand) return;
    engine::Transform* t = hand->transform();
    // The press: down to the small scale, the ring launched part way down, then back up.
    _handSeq =
        engine::Tweens::Sequence()
            .Append(engine::Tweens::Scale(t, _initialHandScale * _handScaleMinFactor, _handScaleDownDuration))
            .InsertCallback(_handScaleDownDuration * _normTimeOfTapZoneEffectStart,
                            _tapZoneLaunchEffectCallback)
            .Append(engine::Tweens::Scale(t, _initialHandScale, _handScaleUpDuration))
            .SetLoops(-1)
            .SetUpdate(true)
            .SetTarget(this)
            .Pause();
    _mainSeq =
        engine::Tweens::Sequence()
            .Append(
                engine::Tweens::Scale(t, _initialHandScale, _fadeInDuration).SetEase(engine::Ease::OutBack))
            .AppendCallback([this] { _handSeq.Play(); })
            .SetUpdate(true)
            .SetTarget(this);
}

}  // namespace Tutorial
