#pragma once
// Extra grass patterns a downloaded configuration brings, as content stores them: names, tiling and
// the PNG bytes of their textures. The pitch decodes them into its own pattern assets.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Configs {

struct TextureData {
    std::string AssetName;  // "textures/<file>" in the content source
    std::shared_ptr<const std::vector<std::uint8_t>> Png;
};

struct FieldPatternEntry {
    std::string Name;
    TextureData GoalTileTexture;
    engine::Vector4 GoalTilingOffset = {1, 1, 0, 0};
    TextureData CenterTileTexture;
    engine::Vector4 CenterTilingOffset = {1, 1, 0, 0};
    TextureData LoopingTileTexture;
    engine::Vector4 LoopingTilingOffset = {1, 1, 0, 0};
};

struct FieldPatternListData {
    std::vector<FieldPatternEntry> Patterns;
};

}  // namespace Configs
