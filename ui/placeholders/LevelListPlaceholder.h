#pragma once
// A simple level list until the level map's strip arrives: a grid of numbered buttons, locked past
// the player's "CurrentLevel", with the stars won on each.
#include <vector>

#include "ui/LevelMapSlot.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace UI {

class LevelListPlaceholder : public LevelMapSlot {
public:
    static LevelListPlaceholder* Build(engine::Transform* parent);

    void SetData(const std::vector<LevelPtr>& levelConfigs) override;
    void OnMainMenuShown() override;
    void Refresh();
    void ShowPage(int page);
    int Page() const { return _page; }

    void OnEnable() override;

private:
    struct Cell {
        engine::Ref<engine::Button> Button;
        engine::Ref<engine::Text> Number;
        engine::Ref<engine::Text> Stars;
    };
    int PageOfCurrent() const;

    std::vector<LevelPtr> _levels;
    int _page = 0;
    engine::Ref<engine::Button> _prev;
    engine::Ref<engine::Button> _next;
    engine::Ref<engine::Text> _pageText;
    std::vector<Cell> _cells;
    engine::Ref<engine::Transform> _grid;
    engine::Ref<engine::Text> _playCaption;
    engine::Ref<engine::Text> _coins;
    engine::Ref<engine::Text> _starsTotal;
};

}  // namespace UI
