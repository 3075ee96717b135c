#pragma once
// Where the level map plugs into the main menu section. The main menu hands it the level list and
// tells it when the player comes back from a level; the map starts levels through
// GameUIManager::LevelButtonClicked. The real map (the snapping strip of level cells) and the simple
// placeholder list both derive from this.
//
// For tests and the harness, the press target of level N (1-based) is named "LevelButton_N" and the
// draggable strip "LevelStrip".
#include <cstdint>
#include <memory>
#include <vector>

#include "content/LevelConfig.h"
#include "engine/core/Component.h"

namespace UI {

class LevelMapSlot : public engine::Component {
public:
    using LevelPtr = std::shared_ptr<const Configs::LevelConfig>;

    // The whole level list (at start and whenever a new configuration is applied).
    virtual void SetData(const std::vector<LevelPtr>& levelConfigs) = 0;
    // The player is back on the main menu: show the preferred level.
    virtual void OnMainMenuShown() {}
    // The level to show on the next return to the main menu; INT64_MIN for none.
    virtual void SetScrollToLevel(std::int64_t levelIndex) { _scrollToLevel = levelIndex; }
    virtual std::int64_t ScrollToLevel() const { return _scrollToLevel; }

protected:
    std::int64_t _scrollToLevel = INT64_MIN;
};

}  // namespace UI
