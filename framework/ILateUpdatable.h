#pragma once

namespace UpdateSystem {

// Work done once per frame after every update (camera following, timers that read the frame's result).
class ILateUpdatable {
public:
    virtual ~ILateUpdatable() = default;
    virtual void OnSystemLateUpdate(float deltaTime) = 0;
};

}  // namespace UpdateSystem
