#pragma once

namespace UpdateSystem {

// Work done once per fixed physics step.
class IFixedUpdatable {
public:
    virtual ~IFixedUpdatable() = default;
    virtual void OnSystemFixedUpdate(float fixedDeltaTime) = 0;
};

}  // namespace UpdateSystem
