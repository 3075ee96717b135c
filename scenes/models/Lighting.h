#pragma once
// The stadium's light: a warm afternoon sun from behind the camera's left, a blue sky and soft
// ambient, and blob shadows that read on the bright grass.
#include "engine/core/GameObject.h"

namespace Models {

// Sets the runtime's render settings and adds the sun under `parent` (or at the scene root).
engine::GameObject* ApplyStadiumLighting(engine::Transform* parent = nullptr);

}  // namespace Models
