#pragma once

namespace UpdateSystem {

// Per-frame work handed out by UpdateManager; deltaTime is scaled game time (0 at time scale 0).
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void OnSystemUpdate(float deltaTime) = 0;
};

}  // namespace UpdateSystem
