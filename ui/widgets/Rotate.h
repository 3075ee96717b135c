#pragma once
// A click turns a button's icon to an angle and back (the settings gear).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace UI {

class Rotate : public engine::Component {
public:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::RectTransform> _rt;
    float duration = 0.1f;
    engine::Vector3 targetAngle{0.0f, 0.0f, -90.0f};
    engine::Vector3 defaultAngle{0.0f, 0.0f, 0.0f};
    int amount = 1;

    void Launch();
    engine::SequenceHandle Sequence() const { return _rotateSeq; }

    void Start() override;

private:
    engine::SequenceHandle _rotateSeq;
    engine::Connection _listener;
};

}  // namespace UI
