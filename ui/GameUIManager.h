#pragma once
// The single owner of which full-screen section shows: the main menu (level map and preview) or the
// game (HUD and popups). It runs the move from the menu into a level (the preview's camera move and
// a fade), the return to the menu, and the back key's routing, and it is the match's interface.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "content/LevelConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/Signal.h"
#include "match/MatchInterface.h"

namespace engine {
class Canvas;
}

namespace UI {

class UISection;
class MainMenuUISection;
class MainMenuPreviewSlot;
class SceneChangeFader;
namespace Game {
class GameUISection;
}

class GameUIManager : public engine::Component, public GM::IMatchInterface {
public:
    enum class State { MainMenu = 0, MainMenuToGame = 1, Game = 2 };

    static GameUIManager* Instance();
    // Fired on every return to the main menu.
    static SignalsFramework::Signal<>& MainMenuClick();
    // Fired after every SetState.
    static SignalsFramework::Signal<State>& StateChanged();
    // Fired when the fade into a level has finished.
    static SignalsFramework::Signal<>& OnFadeToLevelComplete();

    // Set by the scene before the first frame.
    void SetCanvas(engine::Canvas* canvas);
    void SetMainMenuPreview(MainMenuPreviewSlot* preview);
    void SetMainMenuToGameTransitionFader(SceneChangeFader* fader);

    State CurrentState() const { return _state; }
    SceneChangeFader* MainMenuToGameTransitionFader() const;
    MainMenuUISection* MainMenuSection() const;
    Game::GameUISection* GameSection() const;
    // True from a level press until the level shows.
    bool IsTransitionRunning() const { return _transitionRunning; }

    void SetState(State state);
    void OnToLevelTransitionComplete(LevelPtr levelConfig, std::int64_t levelIndex);
    void SetInGameHomeBackButtonCallback();
    void SetMainMenuQuitBackButtonCallback();
    void ClickableArea_PointerDown();

    // The match's interface.
    bool IsOnMainMenu() const override { return _state == State::MainMenu; }
    void LevelButtonClicked(LevelPtr levelConfig, std::int64_t levelIndex) override;
    void MainMenuButtonClicked() override;
    void InitMainMenuSection(const std::vector<LevelPtr>& levelConfigs) override;
    void SetScrollToLevel(std::int64_t levelIndex) override;
    std::int64_t ScrollToLevel() const;
    const std::vector<LevelPtr>& MainMenuLevels() const { return _levels; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CollectSections();
    void SubscribeToMatch();

    engine::Ref<engine::Canvas> _uiCanvas;
    engine::Ref<MainMenuPreviewSlot> _mainMenuPreview;
    engine::Ref<SceneChangeFader> _mainMenuToGameTransitionFader;
    State _state = State::MainMenu;
    std::vector<engine::Ref<UISection>> _uiSections;
    engine::Ref<MainMenuUISection> _mainMenuSection;
    engine::Ref<Game::GameUISection> _gameUISection;
    engine::Ref<UISection> _currentSection;
    std::vector<LevelPtr> _levels;
    std::int64_t _scrollToLevel = INT64_MIN;
    bool _transitionRunning = false;
    bool _sectionsCollected = false;
    std::function<void()> _appQuit;
    std::function<void()> _inGameHomeBtnAction;
    engine::ScopedConnection _tapListener;
    engine::Ref<engine::Component> _matchSubscribed;
};

}  // namespace UI
