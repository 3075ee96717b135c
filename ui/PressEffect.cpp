/*
 * Moves a button's face between two fixed positions on pointer events.
 */
#include "ui/PressEffect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace UI {

void PressEffect::SetFace(engine::RectTransform* face, float lift) {
    _face = face;
    _lift = lift;
    Apply(false);
}

void PressEffect::OnPointerDown(engine::PointerEventData&) {
    auto* selectable = gameObject()->GetComponent<engine::Selectable>();
    // A disabled button does not sink.
    if (selectable && !selectable->IsInteractable()) return;
    Apply(true);
}

void PressEffect::OnPointerUp(engine::PointerEventData&) {
    Apply(false);
}

void PressEffect::OnDisable() {
    // A button switched off while held may miss its release.
    Apply(false);
}

void PressEffect::Apply(bool pressed) {
    _pressed = pressed;
    engine::RectTransform* face = _face.get();
    if (!face) return;
    // With a lift of 12, the offsets go from 12 and 0 to 2 and -10: 10 lower, same height.
    face->SetOffsetMin({0, pressed ? 2.0f : _lift});
    face->SetOffsetMax({0, pressed ? -(_lift - 2.0f) : 0.0f});
}

}  // namespace UI
