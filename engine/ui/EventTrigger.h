#pragma once
// Pointer events routed to callback lists, one entry per event type. Entries can be added while a
// callback runs (they keep their place in memory).
#include <deque>
#include <functional>

#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class EventTriggerType : uint8_t { PointerDown = 0, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

class EventTrigger : public UIBehaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    using TriggerEvent = UIEvent<PointerEventData&>;
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerDown;
        TriggerEvent callback;
    };
    std::deque<Entry> triggers;

    // Appends an entry of the type and returns it.
    Entry& AddEntry(EventTriggerType type);
    // Appends an entry with one listener; returns the listener's connection.
    Connection AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn);

    void OnPointerDown(PointerEventData& eventData) override {
        Execute(EventTriggerType::PointerDown, eventData);
    }
    void OnPointerUp(PointerEventData& eventData) override {
        Execute(EventTriggerType::PointerUp, eventData);
    }
    void OnPointerClick(PointerEventData& eventData) override {
        Execute(EventTriggerType::PointerClick, eventData);
    }
    void OnBeginDrag(PointerEventData& eventData) override {
        Execute(EventTriggerType::BeginDrag, eventData);
    }
    void OnDrag(PointerEventData& eventData) override { Execute(EventTriggerType::Drag, eventData); }
    void OnEndDrag(PointerEventData& eventData) override { Execute(EventTriggerType::EndDrag, eventData); }

private:
    void Execute(EventTriggerType type, PointerEventData& eventData);
};

}  // namespace engine
