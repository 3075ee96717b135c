/*
 * Forwards drag events from the object's event trigger to public events that other code can
 * subscribe to. The base class calls Init from Awake, once the trigger exists, and the three
 * listeners added there pass the pointer data on unchanged.
 */
#include "match/DragableArea.h"

namespace UI {

void DragableArea::Init() {
    AddEntryToEventTrigger(engine::EventTriggerType::BeginDrag,
                           [this](engine::PointerEventData* data) { OnBeginDrag(data); });
    AddEntryToEventTrigger(engine::EventTriggerType::Drag,
                           [this](engine::PointerEventData* data) { OnDrag(data); });
    AddEntryToEventTrigger(engine::EventTriggerType::EndDrag,
                           [this](engine::PointerEventData* data) { OnEndDrag(data); });
}

void DragableArea::OnBeginDrag(engine::PointerEventData* data) {
    BeginDrag.Invoke(data);
}

void DragableArea::OnDrag(engine::PointerEventData* data) {
    Drag.Invoke(data);
}

void DragableArea::OnEndDrag(engine::PointerEventData* data) {
    EndDrag.Invoke(data);
}

}  // namespace UI
