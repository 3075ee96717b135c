#pragma once
// Turns an object slowly about its own forward axis (banners, the sky dome's clouds).
#include "engine/core/Component.h"

namespace Utility {

class ZRotator : public engine::Component {
public:
    float RotationSpeed = 0.2f;  // degrees per second
    int Direction = 1;

    void Update() override;
};

}  // namespace Utility
