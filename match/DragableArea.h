#pragma once
// A drag area: raises BeginDrag, Drag and EndDrag (the gender switch of the main menu).
#include "engine/core/Event.h"
#include "match/EventTriggerArea.h"

namespace UI {

class DragableArea : public EventTriggerArea {
public:
    engine::Event<engine::PointerEventData*> BeginDrag;
    engine::Event<engine::PointerEventData*> Drag;
    engine::Event<engine::PointerEventData*> EndDrag;

    void OnBeginDrag(engine::PointerEventData* data);
    void OnDrag(engine::PointerEventData* data);
    void OnEndDrag(engine::PointerEventData* data);

protected:
    void Init() override;
};

}  // namespace UI
