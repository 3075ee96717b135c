#pragma once
// The level map as the main menu shows it: a strip across the screen's width, cells of
// kLevelCellWidth snapping to the centre, over a track that joins them.
namespace engine {
class Transform;
}

namespace UI::Scrolls {

class LevelScrollManager;

// The strip, centred `centreY` canvas units above the bottom of `parent`.
LevelScrollManager* BuildLevelMap(engine::Transform* parent, float centreY);

}  // namespace UI::Scrolls
