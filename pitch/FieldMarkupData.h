/*
 * Holds one markings texture and one tiling vector for each of the three tile kinds. FieldSystem
 * reads them once, when it initializes, and writes them into the secondary texture slots of its
 * property sets, so later changes here do not reach a system already running.
 */
#pragma once
// The line markings drawn over the grass of each tile kind, with their own tiling and offset.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace Data::Fields {

// Any texture may be null: FieldSystem then skips that kind's tiling as well, and the tile gets no
// markings from here.
class FieldMarkupData {
public:
    // The texture getters return references into this object, so copy the pointer if it must
    // outlive it.
    const std::shared_ptr<engine::Texture2D>& GoalMarkupTexture() const { return _goalMarkupTexture; }
    engine::Vector4 GoalMarkupTilingOffset() const { return _goalMarkupTilingOffset; }
    const std::shared_ptr<engine::Texture2D>& CenterMarkupTexture() const { return _centerMarkupTexture; }
    engine::Vector4 CenterMarkupTilingOffset() const { return _centerMarkupTilingOffset; }
    const std::shared_ptr<engine::Texture2D>& LoopingMarkupTexture() const { return _loopingMarkupTexture; }
    engine::Vector4 LoopingMarkupTilingOffset() const { return _loopingMarkupTilingOffset; }

    // Texture and tiling are replaced together, so leaving out the second argument resets an
    // earlier tiling to {1, 1, 0, 0}.
    void SetGoalMarkup(std::shared_ptr<engine::Texture2D> texture,
                       engine::Vector4 tilingOffset = {1, 1, 0, 0}) {
        _goalMarkupTexture = std::move(texture);
        _goalMarkupTilingOffset = tilingOffset;
    }
    void SetCenterMarkup(std::shared_ptr<engine::Texture2D> texture,
                         engine::Vector4 tilingOffset = {1, 1, 0, 0}) {
        _centerMarkupTexture = std::move(texture);
        _centerMarkupTilingOffset = tilingOffset;
    }
    void SetLoopingMarkup(std::shared_ptr<engine::Texture2D> texture,
                          engine::Vector4 tilingOffset = {1, 1, 0, 0}) {
        _loopingMarkupTexture = std::move(texture);
        _loopingMarkupTilingOffset = tilingOffset;
    }

private:
    std::shared_ptr<engine::Texture2D> _goalMarkupTexture;
    engine::Vector4 _goalMarkupTilingOffset{1, 1, 0, 0};
    std::shared_ptr<engine::Texture2D> _centerMarkupTexture;
    engine::Vector4 _centerMarkupTilingOffset{1, 1, 0, 0};
    std::shared_ptr<engine::Texture2D> _loopingMarkupTexture;
    engine::Vector4 _loopingMarkupTilingOffset{1, 1, 0, 0};
};

}  // namespace Data::Fields
