/*
 * Drives the menu and game states and tells the match about them through events and signals. Awake
 * publishes the instance and builds the two back key actions, which Start and SetState later hand
 * to the shared back key slot. Level and home clicks change the state first and raise their events
 * afterwards, so handlers already see the new state.
 */
#include "match/standins/GameUIManager.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "match/standins/PhysicalBackButton.h"

namespace UI {

namespace {
struct UIManagerState {
    GameUIManager* instance = nullptr;
    SignalsFramework::Signal<> mainMenuClick;
    SignalsFramework::Signal<GameUIManager::State> stateChanged;
};
UIManagerState& S() {
    return engine::Runtime::Current().State<UIManagerState>();
}
}  // namespace

GameUIManager* GameUIManager::Instance() {
    return S().instance;
}
SignalsFramework::Signal<>& GameUIManager::MainMenuClick() {
    return S().mainMenuClick;
}
SignalsFramework::Signal<GameUIManager::State>& GameUIManager::StateChanged() {
    return S().stateChanged;
}

void GameUIManager::Awake() {
    S().instance = this;
    _inGameHomeBtnAction = [this] { MainMenuButtonClicked(); };
    _appQuit = [] { engine::Application::Quit(); };
}

void GameUIManager::Start() {
    SetState(State::MainMenu);
    // SetState does not touch the back key for MainMenu, so the quit action has to be installed
    // separately.
    SetMainMenuQuitBackButtonCallback();
}

void GameUIManager::OnDestroy() {
    // Another manager may have awoken since and taken the slot; its pointer must survive this
    // one's destruction.
    if (S().instance == this) S().instance = nullptr;
}

void GameUIManager::SetState(State state) {
    // The back key is routed and the state stored before the signal fires, so a listener finds
    // both up to date.
    if (state == State::Game) SetInGameHomeBackButtonCallback();
    _state = state;
    StateChanged().Fire(state);
}

void GameUIManager::LevelButtonClicked(std::shared_ptr<const Configs::LevelConfig> levelConfig,
                                       std::int64_t levelIndex) {
    OnToLevelTransitionComplete(std::move(levelConfig), levelIndex);
}

void GameUIManager::OnToLevelTransitionComplete(std::shared_ptr<const Configs::LevelConfig> levelConfig,
                                                std::int64_t levelIndex) {
    SetState(State::Game);
    MainMenu_LevelButtonClick.Invoke(std::move(levelConfig), levelIndex);
}

void GameUIManager::MainMenuButtonClicked() {
    SetState(State::MainMenu);
    // The order is fixed: StateChanged, then this instance's event, then the static signal that
    // needs no instance.
    Game_GoToMainMenuBtnClick.Invoke();
    MainMenuClick().Fire();
}

void GameUIManager::InitMainMenuSection(
    const std::vector<std::shared_ptr<const Configs::LevelConfig>>& levelConfigs) {
    _levels = levelConfigs;
    ++_initCalls;
}

void GameUIManager::SetInGameHomeBackButtonCallback() {
    PhysicalBackButton::SetBackButtonCallback(_inGameHomeBtnAction);
}

void GameUIManager::SetMainMenuQuitBackButtonCallback() {
    PhysicalBackButton::SetBackButtonCallback(_appQuit);
}

void GameUIManager::ClickableArea_PointerDown() {
    Game_PointerDown.Invoke();
}

}  // namespace UI
