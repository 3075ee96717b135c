#pragma once
// The look of a level cell: a medal with the level number (a lock while locked), five stars under
// it, a ring for a finished level (golden with five stars) and a play button that shows under the
// medal while the cell is selected.
namespace engine {
class Transform;
}

namespace UI::Scrolls {

class LevelCellView;

inline constexpr float kLevelCellWidth = 300.0f;
inline constexpr float kLevelStripHeight = 760.0f;

LevelCellView* BuildLevelCell(engine::Transform* parent, float width = kLevelCellWidth,
                              float height = kLevelStripHeight);

}  // namespace UI::Scrolls
