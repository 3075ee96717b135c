/*
 * Passes pointer events from the preview's click and drag areas on to signals kept in the
 * Runtime's state, so listeners need no instance of this class. Start makes the connections and
 * OnDestroy drops them.
 */
#include "meta/previews/GenderSwitchUI.h"

#include "engine/core/Runtime.h"
#include "match/ClickableArea.h"
#include "match/DragableArea.h"

namespace UI::Gender {

namespace {
struct Signals {
    GenderSwitchUI::PointerSignal click, beginDrag, drag, endDrag;
};
Signals& S() {
    return engine::Runtime::Current().State<Signals>();
}
}  // namespace

GenderSwitchUI::PointerSignal& GenderSwitchUI::Click() {
    return S().click;
}
GenderSwitchUI::PointerSignal& GenderSwitchUI::BeginDrag() {
    return S().beginDrag;
}
GenderSwitchUI::PointerSignal& GenderSwitchUI::Drag() {
    return S().drag;
}
GenderSwitchUI::PointerSignal& GenderSwitchUI::EndDrag() {
    return S().endDrag;
}

void GenderSwitchUI::Start() {
    // An area that is already set is kept; otherwise one is looked up on this object, and if there
    // is none its events are left out.
    if (!_clickArea) _clickArea = GetComponent<ClickableArea>();
    if (!_dragArea) _dragArea = GetComponent<DragableArea>();
    if (auto* c = _clickArea.get())
        _click = c->PointerClick.Add([this](engine::PointerEventData* d) {
            // A click during a drag is dropped, since the drag's start has already been announced.
            if (!_drag) Click().Fire(d);
        });
    if (auto* a = _dragArea.get()) {
        _begin = a->BeginDrag.Add([this](engine::PointerEventData* d) {
            // Set before the signal fires, so a listener that asks Dragging() gets true; the end
            // handler clears it before firing in the same way.
            _drag = true;
            BeginDrag().Fire(d);
        });
        _step = a->Drag.Add([](engine::PointerEventData* d) { Drag().Fire(d); });
        _end = a->EndDrag.Add([this](engine::PointerEventData* d) {
            _drag = false;
            EndDrag().Fire(d);
        });
    }
}

void GenderSwitchUI::OnDestroy() {
    // The click, begin and end handlers capture this, so their connections must not outlive the
    // component.
    _click = engine::ScopedConnection();
    _begin = engine::ScopedConnection();
    _step = engine::ScopedConnection();
    _end = engine::ScopedConnection();
}

}  // namespace UI::Gender
