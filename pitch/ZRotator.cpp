/*
 * Turns the object by speed times frame time, so the rate does not depend on the frame rate;
 * Direction gives the sign.
 */
#include "pitch/ZRotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Utility {

void ZRotator::Update() {
    transform()->Rotate(engine::Vector3::forward(),
                        RotationSpeed * engine::Time::deltaTime() * static_cast<float>(Direction));
}

}  // namespace Utility
