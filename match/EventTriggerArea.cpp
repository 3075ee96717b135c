/*
 * Finds or adds the event trigger on its object, then lets the subclass register listeners on it.
 * Init must come last in Awake, because AddEntryToEventTrigger does nothing without a trigger.
 */
#include "match/EventTriggerArea.h"

#include "engine/core/GameObject.h"

namespace UI {

engine::EventTrigger* EventTriggerArea::EventTrigger() const {
    return _eventTrigger.get();
}

void EventTriggerArea::Awake() {
    _eventTrigger = GetComponent<engine::EventTrigger>();
    if (!_eventTrigger) _eventTrigger = gameObject()->AddComponent<engine::EventTrigger>();
    Init();
}

void EventTriggerArea::AddEntryToEventTrigger(engine::EventTriggerType type,
                                              std::function<void(engine::PointerEventData*)> callback) {
    engine::EventTrigger* trigger = _eventTrigger.get();
    if (!trigger || !callback) return;
    // The trigger supplies a reference, but handlers take a pointer.
    trigger->AddListener(
        type, [callback = std::move(callback)](engine::PointerEventData& data) { callback(&data); });
}

}  // namespace UI
