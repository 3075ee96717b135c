/*
 * Start hooks the button's click to Launch, which replaces a running sequence with a new one that
 * turns the rect to targetAngle and back, amount times.
 */
#include "ui/widgets/Rotate.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace UI {

void Rotate::Start() {
    // The connected() test keeps a repeated call from adding a second listener, which would launch
    // twice per click.
    if (auto* b = _button.get(); b && !_listener.connected())
        _listener = b->onClick.AddListener([this] { Launch(); });
}

void Rotate::Launch() {
    if (_rotateSeq.IsActive()) _rotateSeq.Kill();
    engine::RectTransform* rt = _rt.get();
    auto seq = engine::Tweens::Sequence().SetTarget(this);
    if (rt) {
        engine::Transform* t = rt->transform();
        for (int i = 0; i < amount; ++i) {
            seq.Append(engine::Tweens::LocalRotate(t, targetAngle, duration));
            seq.AppendInterval(duration);
            seq.Append(engine::Tweens::LocalRotate(t, defaultAngle, duration));
            // At duration 0.1 one round takes 0.4 s, as each turn is followed by an equal hold.
            seq.AppendInterval(duration);
        }
    }
    _rotateSeq = seq;
}

}  // namespace UI
