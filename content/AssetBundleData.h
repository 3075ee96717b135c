#pragma once
#include <string>

namespace AssetBundles {

// Where a cached bundle's bytes came from.
struct AssetBundleData {
    std::string CacheUrl;
};

}  // namespace AssetBundles
