#pragma once
// Our asset bundle: a zip holding "manifest.json" that names typed assets and the entries with
// their bytes. A bundle comes from outside (a download, a cache file), so loading caps every size,
// checks every entry and never uses a name from inside it as a file-system path. All assets are
// read at load, so a loaded bundle holds no file or archive open.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/io/IoResult.h"

namespace engine {

struct BundleAsset {
    std::string Name;
    std::string Type;  // what the content layer decodes it as, e.g. "GameConfig", "json", "font"
    std::vector<std::uint8_t> Bytes;
};

struct BundleLimits {
    std::size_t MaxBundleBytes = 256u << 20;
    std::size_t MaxEntries = 4096;
    std::size_t MaxEntryBytes = 64u << 20;   // uncompressed
    std::size_t MaxTotalBytes = 512u << 20;  // uncompressed, all assets together
    std::size_t MaxManifestBytes = 1u << 20;
};

class AssetBundle {
public:
    static constexpr const char* ManifestEntry = "manifest.json";
    static constexpr const char* FormatName = "pitchdash-bundle";
    static constexpr int FormatVersion = 1;
    static constexpr std::size_t MaxNameLength = 256;
    static constexpr std::size_t MaxTypeLength = 64;

    AssetBundle() = default;
    // A bundle made in memory (tests, tools); names are taken to be unique.
    AssetBundle(std::vector<BundleAsset> assets, std::string contentVersion = {})
        : _assets(std::move(assets)), _contentVersion(std::move(contentVersion)) {}

    static IoResult<AssetBundle> LoadFromMemory(std::span<const std::uint8_t> bytes,
                                                const BundleLimits& limits = {});
    static IoResult<AssetBundle> LoadFromFile(const std::filesystem::path& path,
                                              const BundleLimits& limits = {});

    // In manifest order.
    const std::vector<BundleAsset>& Assets() const { return _assets; }
    std::vector<std::string> AllAssetNames() const;
    const BundleAsset* FindAsset(std::string_view name) const;
    bool HasAsset(std::string_view name) const { return FindAsset(name) != nullptr; }
    std::optional<std::span<const std::uint8_t>> GetAssetBytes(std::string_view name) const;
    std::optional<std::string> GetAssetText(std::string_view name) const;
    std::optional<std::string> GetAssetType(std::string_view name) const;
    // The manifest's optional "contentVersion"; empty when it has none.
    const std::string& ContentVersion() const { return _contentVersion; }
    // Unloads the bundle, handing over its assets.
    std::vector<BundleAsset> ReleaseAssets() { return std::move(_assets); }

    // Names that the manifest and the writer accept.
    static bool IsValidAssetName(std::string_view name);
    static bool IsValidAssetType(std::string_view type);
    // A zip entry name that is a plain relative path: no "..", ".", empty parts, '\\' or leading '/'.
    static bool IsSafeEntryName(std::string_view entry);

private:
    std::vector<BundleAsset> _assets;
    std::string _contentVersion;
};

}  // namespace engine
