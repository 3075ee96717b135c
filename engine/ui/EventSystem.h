#pragma once
// Turns queued pointer input into UI events, once a frame in the Events phase. Touches hit the
// graphic drawn on top (overlays over world-space canvases, higher sorting orders over lower, later
// siblings over earlier ones). A press and release on the same click handler is a click unless the
// pointer moved past the drag threshold in between: then it was a drag, never a click.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/KeyboardInput.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/UICamera.h"

namespace engine {

class Canvas;
class GameObject;

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The current runtime's event system; it hooks itself into the frame when first asked for.
    static EventSystem& current();
    // Platform backends that queue input in the Events phase use a lower order than this.
    static constexpr int kEventsHookOrder = 100;

    void Enqueue(PointerInput input);
    // Keys and typed text, for the selected object (an input field); handled after the pointers
    // queued before them. Return on a selected object that takes no keys submits it.
    void EnqueueKey(UIKeyInput key);
    void EnqueueText(std::string_view utf8);
    // Handles everything queued, in order (the Events hook calls it; tests may call it directly).
    // Input queued by a handler waits for the next call.
    void ProcessEvents();
    size_t pendingCount() const { return _queue.size() + _keys.size() + (_text.empty() ? 0 : 1); }

    // Off: while one pointer is down, every other pointer is ignored until it is released.
    bool multiTouchEnabled() const { return _multiTouch; }
    void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }
    // Pixels at 96 dpi; dragThreshold() scales it to the screen's dpi.
    int pixelDragThreshold() const { return _pixelDragThreshold; }
    void SetPixelDragThreshold(int pixels) { _pixelDragThreshold = pixels > 0 ? pixels : 0; }
    float dragThreshold() const;
    static constexpr float kReferenceDpi = 96.0f;
    // Presses within this many seconds on the same object count up clickCount.
    static constexpr float kMultiClickTime = 0.3f;

    GameObject* currentSelectedGameObject() const { return _selected.get(); }
    void SetSelectedGameObject(GameObject* go);

    // Camera functions for world-space canvases that have no camera of their own, used instead of
    // the main camera (a custom projection, or a fake camera in tests); empty restores the main one.
    void SetDefaultEventCamera(UICameraFunctions camera);

    // The graphic on top at a screen point; false when nothing takes touches there.
    bool Raycast(Vector2 screenPoint, RaycastResult& result);
    bool IsPointerPressed(int pointerId) const;
    // Ends every press without clicks, as when the window loses focus.
    void CancelAllPointers();

private:
    struct PointerState {
        int id = 0;
        bool down = false;
        PointerEventData data;
        Ref<GameObject> lastPress;
    };
    void Handle(const PointerInput& input);
    void HandleDown(PointerState& p, Vector2 position);
    void HandleMove(PointerState& p, Vector2 position);
    void HandleUp(PointerState& p, Vector2 position, bool allowClick);
    PointerState* Find(int id);
    PointerState& FindOrAdd(int id);
    bool AnyOtherDown(int id) const;

    void HandleKeysAndText();
    std::vector<PointerInput> _queue, _processing;
    std::vector<UIKeyInput> _keys, _keysProcessing;
    std::string _text, _textProcessing;
    bool _handlingKeys = false;
    std::vector<PointerState> _pointers;
    std::vector<int> _ignored;
    std::vector<Canvas*> _canvases;
    bool _multiTouch = true;
    int _pixelDragThreshold = 10;
    Ref<GameObject> _selected;
    bool _selecting = false;
    ScopedConnection _focusHandler;
};

}  // namespace engine
