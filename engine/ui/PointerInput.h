#pragma once
// One pointer event as the platform reports it, queued for the event system.
#include "engine/core/Math.h"

namespace engine {

struct PointerInput {
    enum Type : uint8_t { Down = 0, Move, Up };
    Type type = Down;
    int pointerId = 0;
    Vector2 position;  // pixels, origin bottom-left
};

}  // namespace engine
