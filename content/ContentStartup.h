#pragma once
// The content layer's run-once start-up work: the bundle cache reloads after the dispatcher starts.
#include "content/AssetBundleLibrary.h"
#include "engine/core/Runtime.h"

namespace AssetBundles {

inline void AddContentStartupHooks(engine::Runtime& rt) {
    rt.AddStartupHook(20, [] { AssetBundleLibrary::Initialize(); });
}

}  // namespace AssetBundles
