#pragma once
// Builds an asset bundle that AssetBundle reads back: the manifest first, then one zip entry per
// asset under "assets/". The output depends only on what was added, so packing is reproducible.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/AssetBundle.h"
#include "engine/io/IoResult.h"

namespace engine {

class BundleWriter {
public:
    // False (with the reason) for an invalid or repeated name or an invalid type.
    bool AddAsset(std::string_view name, std::string_view type, std::span<const std::uint8_t> bytes,
                  std::string* error = nullptr);
    bool AddTextAsset(std::string_view name, std::string_view type, std::string_view text,
                      std::string* error = nullptr);
    void SetContentVersion(std::string version) { _contentVersion = std::move(version); }
    std::size_t AssetCount() const { return _assets.size(); }

    IoResult<std::vector<std::uint8_t>> Build() const;
    bool WriteToFile(const std::filesystem::path& path, std::string* error = nullptr) const;

private:
    std::vector<BundleAsset> _assets;
    std::string _contentVersion;
};

}  // namespace engine
