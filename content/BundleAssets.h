#pragma once
// The assets of a loaded bundle, kept after the archive itself is gone: the raw named and typed
// entries, and the game configuration decoded from them when the bundle carries one.
//
// A bundle made by `pitchdash-levels pack` holds the game file as the asset "GameConfig" (type
// "GameConfig"), each level as "levels/<name>.json" ("LevelConfig"), each config as
// "configs/<name>.json" ("Config"), pattern textures as "textures/<file>" ("Texture") and fonts as
// "fonts/<file>" ("Font").
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentReport.h"
#include "content/GameConfig.h"
#include "engine/io/AssetBundle.h"

namespace AssetBundles {

namespace AssetTypes {
inline constexpr std::string_view GameConfig = "GameConfig";
inline constexpr std::string_view LevelConfig = "LevelConfig";
inline constexpr std::string_view Config = "Config";
inline constexpr std::string_view Texture = "Texture";
inline constexpr std::string_view Font = "Font";
}  // namespace AssetTypes

class BundleAssets {
public:
    // Takes the bundle's assets and decodes the game configuration, if it has one. `label` names the
    // bundle in problem reports.
    static std::shared_ptr<const BundleAssets> FromBundle(std::string label, engine::AssetBundle bundle);

    const std::string& Label() const { return _label; }
    const std::string& ContentVersion() const { return _contentVersion; }
    const std::vector<engine::BundleAsset>& Assets() const { return _assets; }
    const engine::BundleAsset* Find(std::string_view name) const;
    std::vector<const engine::BundleAsset*> OfType(std::string_view type) const;

    // The bundle has an asset "GameConfig" of type "GameConfig".
    bool HasGameConfigAsset() const;
    // That asset decoded, with its levels and configs; null when the bundle has none or its game
    // file has errors (see Report()). Refused levels keep their slots.
    const std::shared_ptr<const Configs::GameConfig>& GameConfig() const { return _gameConfig; }
    const Configs::ContentReport& Report() const { return _report; }

private:
    std::string _label;
    std::string _contentVersion;
    std::vector<engine::BundleAsset> _assets;
    std::shared_ptr<const Configs::GameConfig> _gameConfig;
    Configs::ContentReport _report;
};

using BundleAssetsPtr = std::shared_ptr<const BundleAssets>;

}  // namespace AssetBundles
