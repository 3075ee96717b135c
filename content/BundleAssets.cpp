/*
 * Turns an opened bundle into an immutable, shared set of assets, decoding the game configuration
 * once at creation so that later calls only look things up.
 */
#include "content/BundleAssets.h"

#include <utility>

#include "content/ContentLoader.h"
#include "content/ContentSource.h"

namespace AssetBundles {

std::shared_ptr<const BundleAssets> BundleAssets::FromBundle(std::string label, engine::AssetBundle bundle) {
    auto out = std::make_shared<BundleAssets>();
    out->_label = std::move(label);
    out->_contentVersion = bundle.ContentVersion();
    out->_assets = bundle.ReleaseAssets();
    if (out->HasGameConfigAsset()) {
        Configs::BundleContentSource source(out->_assets, out->_label);
        Configs::ContentLoader loader(source);
        auto game = loader.LoadGame();
        // The version the bundle was packed with labels what was delivered.
        if (game && !out->_contentVersion.empty() && game->ContentVersion != out->_contentVersion) {
            // The relabelling is done on a copy, leaving the loaded object unchanged: a game file
            // saying "1.0" in a bundle packed as "1.1" ends up as "1.1".
            auto labelled = std::make_shared<Configs::GameConfig>(*game);
            labelled->ContentVersion = out->_contentVersion;
            game = std::move(labelled);
        }
        out->_gameConfig = std::move(game);
        // Taken even when LoadGame gave null, since the report then tells why.
        out->_report = loader.Report();
    }
    return out;
}

// The first entry wins if a name occurs twice. The pointer leads into _assets, so it lasts only as
// long as this object.
const engine::BundleAsset* BundleAssets::Find(std::string_view name) const {
    for (const engine::BundleAsset& a : _assets)
        if (a.Name == name) return &a;
    return nullptr;
}

std::vector<const engine::BundleAsset*> BundleAssets::OfType(std::string_view type) const {
    std::vector<const engine::BundleAsset*> out;
    for (const engine::BundleAsset& a : _assets)
        if (a.Type == type) out.push_back(&a);
    return out;
}

bool BundleAssets::HasGameConfigAsset() const {
    const engine::BundleAsset* a = Find(Configs::BundleContentSource::GameConfigAsset);
    return a && a->Type == AssetTypes::GameConfig;
}

}  // namespace AssetBundles
