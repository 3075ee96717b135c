#pragma once
// Shows a press: while a finger is down on the button its face sinks onto the lip below it and
// darkens a little, and it springs back on release.
#include "engine/core/Component.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class RectTransform;
class Selectable;
}  // namespace engine

namespace UI {

class PressEffect : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
public:
    void SetFace(engine::RectTransform* face, float lift);
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnDisable() override;

private:
    void Apply(bool pressed);

    engine::Ref<engine::RectTransform> _face;
    float _lift = 12.0f;
    bool _pressed = false;
};

}  // namespace UI
