/*
 * Runs the callbacks of each stored entry whose type matches the incoming pointer event, in list
 * order.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType type) {
    Entry& e = triggers.emplace_back();
    e.eventID = type;
    return e;
}

Connection EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
    return AddEntry(type).callback.AddListener(std::move(fn));
}

void EventTrigger::Execute(EventTriggerType type, PointerEventData& eventData) {
    // Entries added by a callback wait for the next event.
    size_t n = triggers.size();
    // The size is read again on each turn because a callback may also shorten the list.
    for (size_t i = 0; i < n && i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(eventData);
}

}  // namespace engine
