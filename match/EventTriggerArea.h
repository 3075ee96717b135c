#pragma once
// Base of the input areas: wires entries of the UI toolkit's event trigger on the same object to
// handlers of the subclass.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventTrigger.h"

namespace UI {

class EventTriggerArea : public engine::Component {
public:
    // Takes the pointer event data of the press or drag (null when the event carries none).
    using PointerEventHandler = std::function<void(engine::PointerEventData*)>;

    engine::EventTrigger* EventTrigger() const;

    void Awake() override;

protected:
    virtual void Init() {}
    void AddEntryToEventTrigger(engine::EventTriggerType type,
                                std::function<void(engine::PointerEventData*)> callback);

private:
    engine::Ref<engine::EventTrigger> _eventTrigger;
};

}  // namespace UI
