/*
 * Bundles a name with three grass textures and their tilings. FieldSystem builds such objects from
 * downloaded entries, drops those that fail IsValid, and files the rest by name beside the
 * built-in ones. Once filed they are shared as pointers to const.
 */
#pragma once
// A look of the grass: the textures of the three tile kinds with their tiling (xy) and offset (zw).
// Levels name a pattern by its name.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace Data::Fields {

class FieldPatternData {
public:
    FieldPatternData() = default;
    explicit FieldPatternData(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    const std::shared_ptr<engine::Texture2D>& GoalTileTexture() const { return _goalTileTexture; }
    engine::Vector4 GoalTilingOffset() const { return _goalTilingOffset; }
    const std::shared_ptr<engine::Texture2D>& CenterTileTexture() const { return _centerTileTexture; }
    engine::Vector4 CenterTilingOffset() const { return _centerTilingOffset; }
    const std::shared_ptr<engine::Texture2D>& LoopingTileTexture() const { return _loopingTileTexture; }
    engine::Vector4 LoopingTilingOffset() const { return _loopingTilingOffset; }

    // FieldSystem takes the name as its lookup key when the pattern is added, so a rename after
    // that leaves it filed under the old name.
    void SetName(std::string name) { _name = std::move(name); }
    // A default tiling of {1, 1, 0, 0} repeats the texture once with no shift; {2, 2, 0.5, 0}
    // would repeat it twice each way, shifted by half a texture along x.
    void SetGoalTile(std::shared_ptr<engine::Texture2D> texture,
                     engine::Vector4 tilingOffset = {1, 1, 0, 0}) {
        _goalTileTexture = std::move(texture);
        _goalTilingOffset = tilingOffset;
    }
    void SetCenterTile(std::shared_ptr<engine::Texture2D> texture,
                       engine::Vector4 tilingOffset = {1, 1, 0, 0}) {
        _centerTileTexture = std::move(texture);
        _centerTilingOffset = tilingOffset;
    }
    void SetLoopingTile(std::shared_ptr<engine::Texture2D> texture,
                        engine::Vector4 tilingOffset = {1, 1, 0, 0}) {
        _loopingTileTexture = std::move(texture);
        _loopingTilingOffset = tilingOffset;
    }

    // Requires all three textures, because one pattern covers every tile kind of a pitch. The name
    // plays no part, so a pattern with an empty name can still be valid.
    bool IsValid() const { return _goalTileTexture && _centerTileTexture && _loopingTileTexture; }

private:
    std::string _name;
    std::shared_ptr<engine::Texture2D> _goalTileTexture;
    engine::Vector4 _goalTilingOffset{1, 1, 0, 0};
    std::shared_ptr<engine::Texture2D> _centerTileTexture;
    engine::Vector4 _centerTilingOffset{1, 1, 0, 0};
    std::shared_ptr<engine::Texture2D> _loopingTileTexture;
    engine::Vector4 _loopingTilingOffset{1, 1, 0, 0};
};

}  // namespace Data::Fields
