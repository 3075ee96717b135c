#pragma once
// What the match needs of the interface above it. The interface implements this, registers itself,
// and raises the three inputs the match listens to; the match asks it for the few things it cannot
// decide alone. The match plays without one (tests, tools): every request then does nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "content/LevelConfig.h"
#include "engine/core/Event.h"

namespace engine {
class Component;
}

namespace GM {

class IMatchInterface {
public:
    using LevelPtr = std::shared_ptr<const Configs::LevelConfig>;

    virtual ~IMatchInterface() = default;

    // A level was chosen and the screen is ready for it: load and start it.
    engine::Event<LevelPtr, std::int64_t> MainMenu_LevelButtonClick;
    // The in-game tap area was pressed.
    engine::Event<> Game_PointerDown;
    // The player left the level for the main menu.
    engine::Event<> Game_GoToMainMenuBtnClick;

    // The configuration swap waits for the main menu.
    virtual bool IsOnMainMenu() const = 0;
    // Starts a level as a press on the map does (the preselected test level).
    virtual void LevelButtonClicked(LevelPtr levelConfig, std::int64_t levelIndex) = 0;
    // Back to the main menu (after the last level).
    virtual void MainMenuButtonClicked() = 0;
    // The level list the map shows.
    virtual void InitMainMenuSection(const std::vector<LevelPtr>& levelConfigs) = 0;
    // The level the map shows on the next return to the main menu; kNoScrollTarget for none.
    virtual void SetScrollToLevel(std::int64_t levelIndex) = 0;

    static constexpr std::int64_t kNoScrollTarget = INT64_MIN;

    // The live interface of the current runtime, or null. `owner` is the component that implements
    // it: the registration ends with its life.
    static IMatchInterface* Current();
    static void Register(engine::Component* owner, IMatchInterface* ui);
    static void Unregister(const IMatchInterface* ui);
};

// Footballers stop their side-to-side walks from a goal until the next shot stage starts (the goal
// notice sets it, the keeper's activation and every level load and unload clear it).
struct StopMoveFlag {
    static bool IsSet();
    static void Set(bool value);
};

}  // namespace GM
