/*
 * Places a mask hole by converting a point in steps, from world to screen through the camera and
 * from screen to the canvas rectangle, and then adding the shift. If a reference is missing or the
 * conversion fails, the hole stays where it was.
 */
#include "meta/tutorial/MaskHole.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Tutorial {

void MaskHole::LinkTo(engine::Vector3 worldPosition, engine::Vector2 canvasShift) {
    engine::Camera* camera = _camera.get();
    if (!camera) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(worldPosition);
    LinkToScreenPoint({screen.x, screen.y}, canvasShift);
}

void MaskHole::LinkToScreenPoint(engine::Vector2 screenPoint, engine::Vector2 canvasShift) {
    engine::RectTransform* area = _canvasRTr.get();
    engine::RectTransform* rt = _rTr.get();
    if (!area || !rt) return;
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPoint, local)) return;
    rt->SetAnchoredPosition(local + canvasShift);
}

// `value` is the wanted state, not a toggle: repeating it changes nothing. The scale's sign has to
// start out matching `_horizontallyFlipped`.
void MaskHole::FlipHorizontal(bool value) {
    if (value == _horizontallyFlipped) return;
    _horizontallyFlipped = value;
    engine::Vector3 s = transform()->localScale();
    s.x = -s.x;
    transform()->SetLocalScale(s);
}

void MaskHole::SetShown(bool value) {
    gameObject()->SetActive(value);
}

}  // namespace Tutorial
