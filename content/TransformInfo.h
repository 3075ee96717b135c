#pragma once
// Where something stands in the world: a plain value, copied freely.
#include "engine/core/Math.h"

namespace Configs {

struct TransformInfo {
    engine::Vector3 Position;
    engine::Quaternion Rotation = engine::Quaternion::identity();
};

}  // namespace Configs
