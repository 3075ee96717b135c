#pragma once
// Stand-in for the interface manager until the interface is built: the three events the match
// listens to, the state the configuration swap waits for, the level list it was handed, and the back
// key routing. Entering a level is immediate (no menu transition, no fade).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "content/LevelConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/Signal.h"

namespace UI {

class GameUIManager : public engine::Component {
public:
    enum class State { MainMenu = 0, MainMenuToGame = 1, Game = 2 };

    static GameUIManager* Instance();
    static SignalsFramework::Signal<>& MainMenuClick();
    static SignalsFramework::Signal<State>& StateChanged();

    engine::Event<std::shared_ptr<const Configs::LevelConfig>, std::int64_t> MainMenu_LevelButtonClick;
    engine::Event<> Game_PointerDown;
    engine::Event<> Game_GoToMainMenuBtnClick;

    State CurrentState() const { return _state; }
    void SetState(State state);

    void LevelButtonClicked(std::shared_ptr<const Configs::LevelConfig> levelConfig, std::int64_t levelIndex);
    void OnToLevelTransitionComplete(std::shared_ptr<const Configs::LevelConfig> levelConfig,
                                     std::int64_t levelIndex);
    void MainMenuButtonClicked();
    void InitMainMenuSection(const std::vector<std::shared_ptr<const Configs::LevelConfig>>& levelConfigs);
    const std::vector<std::shared_ptr<const Configs::LevelConfig>>& MainMenuLevels() const { return _levels; }
    int InitMainMenuSectionCalls() const { return _initCalls; }

    void SetInGameHomeBackButtonCallback();
    void SetMainMenuQuitBackButtonCallback();

    // The in-game tap area's press (the scene wires the area to it).
    void ClickableArea_PointerDown();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    State _state = State::MainMenu;
    std::vector<std::shared_ptr<const Configs::LevelConfig>> _levels;
    int _initCalls = 0;
    std::function<void()> _inGameHomeBtnAction;
    std::function<void()> _appQuit;
};

}  // namespace UI
