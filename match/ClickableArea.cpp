/*
 * Passes clicks and presses from the event trigger on to PointerClick and PointerDown; Init must
 * run first to register both handlers, and an event without listeners is not invoked.
 */
#include "match/ClickableArea.h"

namespace UI {

void ClickableArea::Init() {
    AddEntryToEventTrigger(engine::EventTriggerType::PointerClick,
                           [this](engine::PointerEventData* data) { OnPointerClick(data); });
    AddEntryToEventTrigger(engine::EventTriggerType::PointerDown,
                           [this](engine::PointerEventData* data) { OnPointerDown(data); });
}

void ClickableArea::OnPointerClick(engine::PointerEventData* data) {
    if (PointerClick.size() > 0) PointerClick.Invoke(data);
}

void ClickableArea::OnPointerDown(engine::PointerEventData* data) {
    if (PointerDown.size() > 0) PointerDown.Invoke(data);
}

}  // namespace UI
