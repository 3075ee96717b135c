#pragma once
// Content as bundles: packing a content folder into one, and reading one handed over by hand
// (`pitchdash --config-bundle FILE`, which then calls LevelConfigLoader::OnGameConfigBundleReceived).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "content/BundleAssets.h"
#include "content/ContentReport.h"
#include "content/ContentSource.h"
#include "engine/io/IoResult.h"

namespace AssetBundles {

struct PackOptions {
    std::string ContentVersion;  // empty: the game file's "ContentVersion"
    std::size_t MaxFontBytes = 32u << 20;
};

// Checks the content like `pitchdash-levels validate` (every problem goes to `report`) and, when it
// has no error, builds a bundle of the game file, the levels it lists, every config, the pattern
// textures and the fonts.
engine::IoResult<std::vector<std::uint8_t>> PackContent(const Configs::IContentSource& source,
                                                        const PackOptions& options,
                                                        Configs::ContentReport& report);

// A bundle with a usable game configuration, or why there is none. Decoding problems are logged.
engine::IoResult<BundleAssetsPtr> LoadGameConfigBundleFromMemory(std::span<const std::uint8_t> bytes,
                                                                 std::string label);
engine::IoResult<BundleAssetsPtr> LoadGameConfigBundleFromFile(const std::filesystem::path& path);

}  // namespace AssetBundles
