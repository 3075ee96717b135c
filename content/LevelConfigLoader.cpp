/*
 * Keeps the delivered configuration in a state object of the current runtime, which the static
 * methods share without needing a component instance. A delivery replaces the bundle, stores its
 * version and then fires the signal. Readiness is a separate flag, set by Awake, that a delivery
 * does not consult.
 */
#include "content/LevelConfigLoader.h"

#include <utility>

#include "content/ContentServices.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Integration {

struct LevelConfigLoader::State {
    SignalsFramework::Signal<AssetBundles::BundleAssetsPtr> OnNewGameConfigReceived;
    bool IsReady = false;
    AssetBundles::BundleAssetsPtr CurrentGameConfig;
};

namespace {
LevelConfigLoader::State& S() {
    return engine::Runtime::Current().State<LevelConfigLoader::State>();
}
}  // namespace

SignalsFramework::Signal<AssetBundles::BundleAssetsPtr>& LevelConfigLoader::OnNewGameConfigReceived() {
    return S().OnNewGameConfigReceived;
}

bool LevelConfigLoader::IsReady() {
    return S().IsReady;
}

AssetBundles::BundleAssetsPtr LevelConfigLoader::CurrentGameConfig() {
    return S().CurrentGameConfig;
}

void LevelConfigLoader::OnGameConfigBundleReceived(AssetBundles::BundleAssetsPtr gameConfigBundle) {
    if (!gameConfigBundle) {
        engine::Log::Warning("LevelConfigLoader:: ignored an empty game configuration bundle");
        return;
    }
    // This only warns: the bundle still becomes current, its version is stored and listeners are
    // told.
    if (!gameConfigBundle->GameConfig())
        engine::Log::Warning("LevelConfigLoader:: bundle " + gameConfigBundle->Label() +
                             " carries no usable GameConfig; the game keeps its configuration");
    State& s = S();
    // Set before the signal fires, so a listener that asks for the current configuration gets the
    // new one.
    s.CurrentGameConfig = gameConfigBundle;
    AssetBundles::ContentServices::Preferences().SetString(CurrentVersionKey,
                                                           gameConfigBundle->ContentVersion());
    s.OnNewGameConfigReceived.Fire(gameConfigBundle);
}

void LevelConfigLoader::Awake() {
    S().IsReady = true;
}

}  // namespace Integration
