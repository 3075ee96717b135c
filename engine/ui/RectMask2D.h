#pragma once
// Clips everything below it to its own rectangle, for drawing and for touches.
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectMask2D final : public UIBehaviour {
public:
    UIKind uiKind() const override { return UIKind::RectMask2D; }
};

}  // namespace engine
