#pragma once
// The way a newer game configuration reaches the match: it holds the current configuration bundle
// and announces a new one. The match adopts the bundle's "GameConfig" the next time the interface
// is on the main menu.
#include "content/BundleAssets.h"
#include "engine/core/Component.h"
#include "framework/Signal.h"

namespace Integration {

class LevelConfigLoader : public engine::Component {
public:
    // Preferences key of the version of the configuration last delivered.
    static constexpr const char* CurrentVersionKey = "pp_currentVersion";

    static SignalsFramework::Signal<AssetBundles::BundleAssetsPtr>& OnNewGameConfigReceived();
    // False until the component is created (the preloader waits for it).
    static bool IsReady();
    // None until a bundle is delivered.
    static AssetBundles::BundleAssetsPtr CurrentGameConfig();

    // Makes the bundle current, stores its version and announces it. An empty handle is ignored.
    static void OnGameConfigBundleReceived(AssetBundles::BundleAssetsPtr gameConfigBundle);

    void Awake() override;

    struct State;
};

}  // namespace Integration
