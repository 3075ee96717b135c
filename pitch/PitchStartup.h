#pragma once
// The pitch's run-once start-up work: the pitch template is looked up before the first frame.
#include "engine/core/Runtime.h"
#include "pitch/FieldBootstrap.h"

namespace GameField {

inline constexpr int kFieldBootstrapHookOrder = 40;

inline void AddPitchStartupHooks(engine::Runtime& rt) {
    rt.AddStartupHook(kFieldBootstrapHookOrder, [] { FieldBootstrap::Bootstrap(); });
}

}  // namespace GameField
