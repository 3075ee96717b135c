#pragma once
// A press makes a button swell and settle, so the player sees it was pressed.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace UI {

class Bounce : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::Ref<engine::RectTransform> _rt;
    // The bounce plays only while this object is active (the button's own object when unset).
    engine::Ref<engine::GameObject> _startOnGO;
    float duration = 0.1f;
    float defaultValue = 1.0f;
    float targetValue = 1.1f;
    int amount = 1;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void Play();
    bool RunningBounce() const;
    void SetOnComplete(std::function<void()> fn) { _onComplete = std::move(fn); }

    void Awake() override;

private:
    engine::SequenceHandle _bounceSeq;
    bool _runningBounce = false;
    std::function<void()> _onComplete;
};

}  // namespace UI
