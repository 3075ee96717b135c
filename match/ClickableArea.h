#pragma once
// A press-and-click area: raises PointerDown and PointerClick. The in-game tap area is one.
#include "engine/core/Event.h"
#include "match/EventTriggerArea.h"

namespace UI {

class ClickableArea : public EventTriggerArea {
public:
    engine::Event<engine::PointerEventData*> PointerClick;
    engine::Event<engine::PointerEventData*> PointerDown;

    void OnPointerClick(engine::PointerEventData* data);
    void OnPointerDown(engine::PointerEventData* data);
    // Raises a press from code exactly as the player's finger would.
    void ImitatePointerDown(engine::PointerEventData* data) { OnPointerDown(data); }

protected:
    void Init() override;
};

}  // namespace UI
