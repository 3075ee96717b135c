#pragma once
// What a pointer event tells its handlers. Objects are held as weak handles: a handler may destroy
// what the event refers to.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    // A handler marks the event as dealt with; later handlers can check it.
    void Use() { _used = true; }
    bool used() const { return _used; }
    void Reset() { _used = false; }

private:
    bool _used = false;
};

struct RaycastResult {
    Ref<GameObject> gameObject;  // the graphic's object that was hit
    Vector3 worldPosition;
    Vector2 screenPosition;
    float distance = 0.0f;  // along the camera ray for world-space canvases; 0 for overlays
    int sortingOrder = 0;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton : uint8_t { Left = 0, Right, Middle };

    int pointerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 pressPosition;  // where the press started
    Vector2 delta;          // since the last event of this pointer
    InputButton button = InputButton::Left;

    Ref<GameObject> pointerPress;  // the object that took the press: the down handler, else the click handler
    Ref<GameObject> rawPointerPress;  // the object hit at the press
    Ref<GameObject> pointerClick;     // the click handler found at the press
    Ref<GameObject> pointerDrag;      // the drag handler found at the press
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    bool dragging = false;
    // Off: a drag starts with the first move, without the threshold.
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;  // unscaled time of the last press

    GameObject* pressedObject() const { return pointerPress.get(); }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

}  // namespace engine
