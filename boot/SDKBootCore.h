#pragma once
#include "engine/core/Component.h"

namespace Preloading {

// Starts the outside SDKs once the player systems are up (the analytics start is a no-op here).
class SDKBootCore : public engine::Component {
public:
    static bool IsReady();
    static SDKBootCore* Instance();
    static void InitializeUA();

    void Awake() override;

    struct State;
};

}  // namespace Preloading
