#pragma once
// The framework's run-once start-up work, as the application installs it before its first frame.
#include "engine/core/Runtime.h"
#include "framework/Connectivity.h"
#include "framework/UpdateManager.h"

namespace Utility {

// The dispatcher's passes first, then the connectivity monitor's first test and polling.
inline void AddFrameworkStartupHooks(engine::Runtime& rt) {
    rt.AddStartupHook(0, [] { UpdateSystem::UpdateManager::Init(); });
    rt.AddStartupHook(10, [] { Connectivity::Start(); });
}

}  // namespace Utility
