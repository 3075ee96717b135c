/*
 * Turns queued pointer, key and text input into calls on UI components. The enqueue methods only
 * store; ProcessEvents(), hooked into the frame's Events phase by current(), handles pointers
 * first and then text and keys, so a tap that changes the selection decides who gets that frame's
 * typing. Each pointer has a state that runs from HandleDown() through HandleMove() to HandleUp(),
 * and Raycast() finds the graphic under a press or release. Handlers may call back in, so queues
 * are swapped before use and state is checked again after calls out.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIRegistry.h"

namespace engine {

namespace {
bool ContainsInclusive(Rect r, float x, float y) {
    return x >= r.xMin() && x <= r.xMax() && y >= r.yMin() && y <= r.yMax();
}
constexpr size_t kMaxIdlePointers = 16;
// A frame's typing never needs more; a flood beyond it is dropped.
constexpr size_t kMaxQueuedKeys = 256;
constexpr size_t kMaxQueuedText = 4096;
}  // namespace

EventSystem::EventSystem() {
    _canvases.reserve(32);
}

EventSystem::~EventSystem() = default;

EventSystem& EventSystem::current() {
    Runtime& rt = Runtime::Current();
    // Asked before State(), which creates the object on first use, so that the hook and the focus
    // listener are added once per Runtime.
    bool fresh = !rt.HasState<EventSystem>();
    EventSystem& es = rt.State<EventSystem>();
    if (fresh) {
        EventSystem* p = &es;
        rt.AddHook(FramePhase::Events, kEventsHookOrder, [p] { p->ProcessEvents(); });
        es._focusHandler = Application::FocusChanged().Add([p](bool focused) {
            if (!focused) p->CancelAllPointers();
        });
    }
    return es;
}

void EventSystem::Enqueue(PointerInput input) {
    _queue.push_back(input);
}

void EventSystem::EnqueueKey(UIKeyInput key) {
    if (_keys.size() < kMaxQueuedKeys) _keys.push_back(key);
}

void EventSystem::EnqueueText(std::string_view utf8) {
    // Text is taken whole or not at all, so a UTF-8 character is never cut in the middle.
    if (_text.size() + utf8.size() <= kMaxQueuedText) _text.append(utf8);
}

void EventSystem::HandleKeysAndText() {
    if (_handlingKeys) return;  // called from a key handler: the rest waits for the next call
    _handlingKeys = true;
    // Input queued by a handler lands in the emptied buffers and waits for the next call, while
    // the loops below run over fixed data.
    _keysProcessing.swap(_keys);
    _textProcessing.swap(_text);
    BaseEventData data;
    // Text goes before keys, so with "ab" and Return in one frame the selected object has the text
    // before it is told to submit. With nothing selected the input is dropped.
    if (!_textProcessing.empty()) {
        if (GameObject* go = _selected.get())
            ExecuteEvents::Execute<ITextInputHandler>(go, [&](ITextInputHandler& h) {
                data.Reset();
                h.OnTextInput(_textProcessing, data);
            });
    }
    for (size_t i = 0; i < _keysProcessing.size(); ++i) {
        const UIKeyInput k = _keysProcessing[i];
        // Read anew for each key, because the previous key's handler may have moved the selection.
        GameObject* go = _selected.get();
        if (!go) continue;
        data.Reset();
        bool taken =
            ExecuteEvents::Execute<IKeyInputHandler>(go, [&](IKeyInputHandler& h) { h.OnKeyInput(k, data); });
        // Return submits only when Execute() reports that no key handler took it, and only on the
        // first press, not on repeats or the release.
        if (!taken && k.down && !k.repeat && k.key == UIKeyInput::Key::Return)
            ExecuteEvents::Execute<ISubmitHandler>(go, [&](ISubmitHandler& h) { h.OnSubmit(data); });
    }
    _keysProcessing.clear();
    _textProcessing.clear();
    _handlingKeys = false;
}

float EventSystem::dragThreshold() const {
    float dpi = Application::dpi();
    // Scales with screen density to keep the physical distance alike: twice the reference dpi
    // doubles the pixels. An unknown dpi (0) leaves the setting as it is.
    float scale = dpi > 0.0f ? dpi / kReferenceDpi : 1.0f;
    return static_cast<float>(_pixelDragThreshold) * scale;
}

void EventSystem::SetDefaultEventCamera(UICameraFunctions camera) {
    UIRegistry::Get().defaultCamera = std::move(camera);
}

void EventSystem::ProcessEvents() {
    if (!_processing.empty()) return;  // called from a handler: the rest waits for the next call
    _processing.swap(_queue);
    for (size_t i = 0; i < _processing.size(); ++i)
        Handle(_processing[i]);
    // Emptying this also ends the re-entry guard, so a call from a key handler can still deliver
    // pointer input; keys have their own flag.
    _processing.clear();
    HandleKeysAndText();
}

EventSystem::PointerState* EventSystem::Find(int id) {
    for (auto& p : _pointers)
        if (p.id == id) return &p;
    return nullptr;
}

EventSystem::PointerState& EventSystem::FindOrAdd(int id) {
    if (PointerState* p = Find(id)) return *p;
    // Released pointers stay listed because the multi-click test needs their last press; eviction
    // forgets it. Entries may move here, so no PointerState reference may be kept across this
    // call.
    if (_pointers.size() >= kMaxIdlePointers)
        std::erase_if(_pointers, [](const PointerState& s) { return !s.down; });
    PointerState& p = _pointers.emplace_back();
    p.id = id;
    p.data.pointerId = id;
    return p;
}

bool EventSystem::AnyOtherDown(int id) const {
    for (auto& p : _pointers)
        if (p.down && p.id != id) return true;
    return false;
}

bool EventSystem::IsPointerPressed(int pointerId) const {
    for (auto& p : _pointers)
        if (p.id == pointerId) return p.down;
    return false;
}

void EventSystem::Handle(const PointerInput& in) {
    bool ignored = std::find(_ignored.begin(), _ignored.end(), in.pointerId) != _ignored.end();
    switch (in.type) {
        case PointerInput::Down: {
            // With multi-touch off, a second finger is shut out for its whole press: its moves are
            // dropped and its up only takes it off the ignored list, so its next down is judged
            // afresh.
            if (!_multiTouch && AnyOtherDown(in.pointerId)) {
                if (!ignored) _ignored.push_back(in.pointerId);
                return;
            }
            std::erase(_ignored, in.pointerId);
            PointerState& p = FindOrAdd(in.pointerId);
            if (p.down) HandleUp(p, p.data.position, false);  // a second down without an up
            HandleDown(p, in.position);
            break;
        }
        case PointerInput::Move: {
            if (ignored) return;
            if (PointerState* p = Find(in.pointerId); p && p->down) HandleMove(*p, in.position);
            break;
        }
        case PointerInput::Up: {
            if (ignored) {
                std::erase(_ignored, in.pointerId);
                return;
            }
            if (PointerState* p = Find(in.pointerId); p && p->down) HandleUp(*p, in.position, true);
            break;
        }
    }
}

void EventSystem::HandleDown(PointerState& p, Vector2 position) {
    PointerEventData& d = p.data;
    d.Reset();
    d.pointerId = p.id;
    d.button = PointerEventData::InputButton::Left;
    d.position = position;
    d.pressPosition = position;
    d.delta = Vector2::zero();
    d.eligibleForClick = true;
    d.dragging = false;
    // Set before the handlers run, so that OnInitializePotentialDrag can turn it off and have the
    // drag start on the first movement.
    d.useDragThreshold = true;
    RaycastResult hit;
    Raycast(position, hit);
    d.pointerCurrentRaycast = hit;
    d.pointerPressRaycast = hit;
    GameObject* go = hit.gameObject.get();
    p.down = true;

    // Pressing anything but the selected object drops the selection.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(go) != _selected.get()) SetSelectedGameObject(nullptr);

    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        go, [&d](IPointerDownHandler& h) { h.OnPointerDown(d); });
    GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);
    // An object that handles clicks but not presses still counts as the pressed one, so
    // multi-clicks on it are counted too.
    if (!press) press = click;

    float now = Time::unscaledTime();
    // Measured from press to press on unscaled time: two quick presses on one object count 1, then
    // 2, and a press on another object starts at 1 again.
    if (press && press == p.lastPress.get() && now - d.clickTime < kMultiClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    p.lastPress = press;

    d.pointerPress = press;
    d.rawPointerPress = go;
    d.pointerClick = click;
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(go);
    d.pointerDrag = drag;
    if (drag) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&d](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }
}

void EventSystem::HandleMove(PointerState& p, Vector2 position) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    if (!d.dragging) {
        float th = dragThreshold();
        // The distance is taken from the press point, not the last move: with a threshold of 10,
        // an offset of (6, 8) gives 100 >= 100 and starts the drag.
        bool past = d.useDragThreshold ? (position - d.pressPosition).sqrMagnitude() >= th * th
                                       : d.delta.sqrMagnitude() > 0.0f;
        if (!past) return;
        // From here on this press is a drag, and a drag is never a click.
        d.dragging = true;
        // This holds even if nothing handles the drag, so a press that slides too far does not
        // click.
        d.eligibleForClick = false;
        GameObject* drag = d.pointerDrag.get();
        if (GameObject* press = d.pointerPress.get(); press && press != drag) {
            // The press turns into another object's drag: release what was pressed.
            ExecuteEvents::Execute<IPointerUpHandler>(press,
                                                      [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
            // Keeps HandleUp() from sending OnPointerUp a second time.
            d.pointerPress = nullptr;
        }
        if (drag)
            ExecuteEvents::Execute<IBeginDragHandler>(drag, [&d](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    // Checked again because OnPointerUp or OnBeginDrag may have cancelled this pointer.
    if (GameObject* drag = d.pointerDrag.get(); drag && p.down)
        ExecuteEvents::Execute<IDragHandler>(drag, [&d](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::HandleUp(PointerState& p, Vector2 position, bool allowClick) {
    PointerEventData& d = p.data;
    // A release elsewhere counts as a last move. With a threshold of 10, a down at (100, 100) and
    // an up at (100, 140) with nothing between give begin drag, drag and end drag, but no click.
    // Those handlers may cancel the pointer, hence the next check.
    if (allowClick && position != d.position) HandleMove(p, position);
    if (!p.down) return;
    p.down = false;  // first, so that a handler cancelling all pointers cannot release this one twice
    RaycastResult hit;
    if (allowClick) Raycast(position, hit);
    d.pointerCurrentRaycast = hit;

    if (GameObject* press = d.pointerPress.get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* click = d.pointerClick.get();
    // The release must find the same click handler as the press did; a release over another
    // object, or over nothing, is no click.
    if (allowClick && d.eligibleForClick && click &&
        click == ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.gameObject.get()))
        ExecuteEvents::Execute<IPointerClickHandler>(click,
                                                     [&d](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&d](IEndDragHandler& h) { h.OnEndDrag(d); });

    // The position, click time and click count are left alone, as the next press needs the last
    // two.
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerClick = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
}

void EventSystem::CancelAllPointers() {
    _ignored.clear();
    for (size_t i = 0; i < _pointers.size(); ++i)
        if (_pointers[i].down) HandleUp(_pointers[i], _pointers[i].data.position, false);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // A selection change asked for by OnSelect or OnDeselect is dropped, not queued, which stops
    // the two from calling each other without end.
    if (_selecting || go == _selected.get()) return;
    _selecting = true;
    BaseEventData data;
    if (GameObject* old = _selected.get())
        ExecuteEvents::Execute<IDeselectHandler>(old, [&data](IDeselectHandler& h) { h.OnDeselect(data); });
    _selected = go;
    if (IsAlive(go))
        ExecuteEvents::Execute<ISelectHandler>(go, [&data](ISelectHandler& h) { h.OnSelect(data); });
    _selecting = false;
}

bool EventSystem::Raycast(Vector2 screenPoint, RaycastResult& result) {
    result = RaycastResult{};
    // The order matters: a later canvas's hit replaces an earlier one of its kind unless the
    // world-space distance test rejects it.
    UIRegistry::Get().SortedRootCanvases(_canvases);
    GameObject* overlayHit = nullptr;
    Vector3 overlayPoint;
    int overlayOrder = 0;
    GameObject* worldHit = nullptr;
    Vector3 worldPoint;
    float worldDistance = Mathf::Infinity;
    int worldOrder = 0;
    for (Canvas* canvas : _canvases) {
        UIRay ray;
        if (!RectTransformUtility::ScreenRay(*canvas, screenPoint, ray)) continue;
        bool world = canvas->isWorldSpace();
        Matrix4x4 listFromWorld = ListFromWorld(*canvas);
        int order = canvas->sortingOrder();
        auto onGraphic = [&](Graphic& g, const UIWalkState& st) {
            if (!g.raycastTarget() || !st.blocksRaycasts) return;
            RectTransform* rt = g.rectTransform();
            Vector3 w;
            Vector2 local;
            float distance = 0.0f;
            if (!RectTransformUtility::RayToLocalPoint(*rt, ray, world, w, local, distance)) return;
            if (!ContainsInclusive(rt->rect(), local.x, local.y)) return;
            if (st.hasClip) {
                // The clip is in list space, so the world hit point is brought there first.
                Vector3 lp = listFromWorld.MultiplyPoint3x4(w);
                if (!ContainsInclusive(st.clip, lp.x, lp.y)) return;
            }
            if (!g.IsRaycastLocationValid(screenPoint, local)) return;
            // Later in draw order wins; among world-space canvases the nearer one does, and a
            // coplanar later one still counts as on top.
            if (world) {
                // The tolerance grows with distance: at 5 it is 0.0005, so a later hit at 5.0003
                // replaces the first and one at 5.001 does not.
                float eps = 1e-4f * std::max(1.0f, worldDistance);
                if (worldHit && distance > worldDistance + eps) return;
                worldHit = g.gameObject();
                worldPoint = w;
                worldDistance = distance;
                worldOrder = order;
            } else {
                overlayHit = g.gameObject();
                overlayPoint = w;
                overlayOrder = order;
            }
        };
        WalkCanvas(*canvas, listFromWorld, onGraphic, [](Selectable&, const UIWalkState&) {});
    }
    // Overlays are drawn over the 3D scene, world-space canvases included.
    if (overlayHit) {
        result.gameObject = overlayHit;
        result.worldPosition = overlayPoint;
        result.distance = 0.0f;
        result.sortingOrder = overlayOrder;
    } else if (worldHit) {
        result.gameObject = worldHit;
        result.worldPosition = worldPoint;
        result.distance = worldDistance;
        result.sortingOrder = worldOrder;
    }
    result.screenPosition = screenPoint;
    return result.isValid();
}

}  // namespace engine
