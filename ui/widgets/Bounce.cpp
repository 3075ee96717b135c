/*
 * A pointer press or a direct call to Play builds a sequence that scales the rect to targetValue
 * and back, amount times. The stored handle and the running flag, together with the object's
 * active state, then answer RunningBounce.
 */
#include "ui/widgets/Bounce.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace UI {

void Bounce::Awake() {
    if (!_rt) _rt = GetComponent<engine::RectTransform>();
    if (!_startOnGO) _startOnGO = gameObject();
}

void Bounce::OnPointerDown(engine::PointerEventData&) {
    Play();
}

void Bounce::Play() {
    engine::GameObject* go = _startOnGO.get();
    engine::RectTransform* rt = _rt.get();
    if (!go || !go->activeInHierarchy() || !rt) return;
    engine::Transform* t = rt->transform();
    // A press in mid-bounce starts again from defaultValue, not from a half-grown scale.
    t->SetLocalScale(engine::Vector3::one() * defaultValue);
    _runningBounce = true;
    // Left alive, the old sequence would compete with the new one for the same scale.
    if (_bounceSeq.IsActive()) _bounceSeq.Kill();
    auto seq = engine::Tweens::Sequence().SetTarget(t);
    for (int i = 0; i < amount; ++i) {
        seq.Append(engine::Tweens::Scale(t, targetValue, duration));
        seq.AppendInterval(duration);
        seq.Append(engine::Tweens::Scale(t, defaultValue, duration));
        // One round at duration 0.1 takes 0.4 s: grow, hold, shrink, hold. Completion therefore
        // comes one hold after the scale has settled.
        seq.AppendInterval(duration);
    }
    seq.OnComplete([this] {
        _runningBounce = false;
        if (_onComplete) _onComplete();
    });
    _bounceSeq = seq;
}

bool Bounce::RunningBounce() const {
    engine::GameObject* go = _startOnGO.get();
    // The flag is cleared only on completion, so the handle is checked too, for a sequence that
    // ended another way.
    return go && go->activeInHierarchy() && _bounceSeq.IsActive() && _runningBounce;
}

}  // namespace UI
