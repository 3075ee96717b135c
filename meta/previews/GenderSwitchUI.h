#pragma once
// The menu's preview image as an input: a tap or the start of a drag across it. Raised as static
// signals so the 3D preview can follow them without knowing the menu.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/Signal.h"

namespace engine {
struct PointerEventData;
}
namespace UI {
class ClickableArea;
class DragableArea;
}  // namespace UI

namespace UI::Gender {

class GenderSwitchUI : public engine::Component {
public:
    using PointerSignal = SignalsFramework::Signal<engine::PointerEventData*>;

    engine::Ref<ClickableArea> _clickArea;
    engine::Ref<DragableArea> _dragArea;

    static PointerSignal& Click();
    static PointerSignal& BeginDrag();
    static PointerSignal& Drag();
    static PointerSignal& EndDrag();

    bool Dragging() const { return _drag; }

    void Start() override;
    void OnDestroy() override;

private:
    bool _drag = false;
    engine::ScopedConnection _click, _begin, _step, _end;
};

}  // namespace UI::Gender
