#pragma once
// Base of the UI toolkit's components. The kind tag lets the canvas walks sort a component with one
// cast instead of one cast per UI type.
#include "engine/core/Component.h"

namespace engine {

enum class UIKind : uint8_t {
    Other = 0,
    RectTransform,
    Canvas,
    CanvasGroup,
    RectMask2D,
    Graphic,
    Selectable
};

class UIBehaviour : public Component {
public:
    virtual UIKind uiKind() const { return UIKind::Other; }
};

}  // namespace engine
