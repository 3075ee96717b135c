#pragma once
// The on-device cache of downloaded bundles: each bundle's bytes live in the file
// <persistent data>/AssetBundles/<id>, the index of ids and source URLs in the preferences under
// "AssetBundleData", and the assets of every bundle loaded this run in memory. Per runtime; main
// thread only.
//
// A bundle id names a file in the cache folder, so only a plain file name is accepted. Outside
// input never crashes the cache: a corrupt index counts as empty, a damaged cache file is dropped,
// bytes that are not a bundle change nothing, and a bundle file is replaced atomically.
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/AssetBundleData.h"
#include "content/BundleAssets.h"

namespace AssetBundles {

class AssetBundleLibrary {
public:
    static constexpr const char* JSONKey = "AssetBundleData";
    static constexpr const char* BundleDirectory = "AssetBundles";

    // Once per run, from the start-up hooks: reload the cache, and store the index on every focus
    // or pause change (at most once per frame).
    static void Initialize();
    static void LoadLocalCache(std::string_view json);
    static void LoadAllLocalBundles();
    // The assets of freshly downloaded bytes; the cached ones when the id is loaded from the same
    // URL. None for empty bytes, an id that is not a plain file name, or bytes that are no bundle.
    static BundleAssetsPtr CacheBundle(std::span<const std::uint8_t> assetBundleData,
                                       const std::string& assetBundleId, const std::string& fetchedUrl);
    static BundleAssetsPtr OverrideBundle(std::span<const std::uint8_t> assetBundleData,
                                          const std::string& assetBundleId, const std::string& url);
    static BundleAssetsPtr GetLocalAssets(std::string_view bundleId);
    static bool HasBundleWithUrl(std::string_view assetBundleId, std::string_view url);
    static void StoreBundleData();

    static std::filesystem::path DirPath();
    static bool IsValidBundleId(std::string_view id);

    // What the cache holds, for tools and tests.
    static const std::map<std::string, AssetBundleData, std::less<>>& DataLookup();
    static const std::map<std::string, BundleAssetsPtr, std::less<>>& LocalBundles();

    struct State;
};

}  // namespace AssetBundles
