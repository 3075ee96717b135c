/*
 * Switches the interface between the main menu and the game, and relays button presses to the
 * match as events. CollectSections finds the sections under the canvas, and SetState hides the
 * current one, shows the next and announces the change. A level press runs through a transition
 * into OnToLevelTransitionComplete, which enters the game state before the level listeners run;
 * the way back goes through MainMenuButtonClicked. The back button's action follows these moves
 * and also the state of the match.
 */
#include "ui/GameUIManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "match/ClickableArea.h"
#include "match/GameManager.h"
#include "pitch/SoundCues.h"
#include "pitch/SoundsManager.h"
#include "ui/LevelMapSlot.h"
#include "ui/MainMenuPreviewSlot.h"
#include "ui/MainMenuUISection.h"
#include "ui/PhysicalBackButton.h"
#include "ui/SceneChangeFader.h"
#include "ui/game/GameUISection.h"

namespace UI {

namespace {
// Held by the current Runtime and reached through S(), which lets static accessors offer the
// signals even while no manager is registered as the instance.
struct ManagerState {
    engine::Ref<GameUIManager> instance;
    SignalsFramework::Signal<> mainMenuClick;
    SignalsFramework::Signal<GameUIManager::State> stateChanged;
    SignalsFramework::Signal<> fadeToLevelComplete;
};
ManagerState& S() {
    return engine::Runtime::Current().State<ManagerState>();
}
}  // namespace

GameUIManager* GameUIManager::Instance() {
    return S().instance.get();
}
SignalsFramework::Signal<>& GameUIManager::MainMenuClick() {
    return S().mainMenuClick;
}
SignalsFramework::Signal<GameUIManager::State>& GameUIManager::StateChanged() {
    return S().stateChanged;
}
SignalsFramework::Signal<>& GameUIManager::OnFadeToLevelComplete() {
    return S().fadeToLevelComplete;
}

void GameUIManager::SetCanvas(engine::Canvas* canvas) {
    _uiCanvas = canvas;
    // Clearing the flag makes CollectSections search again; otherwise sections found under an
    // earlier canvas would stay in use.
    _sectionsCollected = false;
    CollectSections();
}

void GameUIManager::SetMainMenuPreview(MainMenuPreviewSlot* preview) {
    _mainMenuPreview = preview;
}

void GameUIManager::SetMainMenuToGameTransitionFader(SceneChangeFader* fader) {
    _mainMenuToGameTransitionFader = fader;
}

SceneChangeFader* GameUIManager::MainMenuToGameTransitionFader() const {
    return _mainMenuToGameTransitionFader.get();
}

MainMenuUISection* GameUIManager::MainMenuSection() const {
    return _mainMenuSection.get();
}

Game::GameUISection* GameUIManager::GameSection() const {
    return _gameUISection.get();
}

void GameUIManager::Awake() {
    S().instance = this;
    GM::IMatchInterface::Register(this, this);
    // Both back actions are built here because Start already hands _appQuit to the back button,
    // and entering the game state hands over the other.
    _appQuit = [] { engine::Application::Quit(); };
    _inGameHomeBtnAction = [this] { MainMenuButtonClicked(); };
    CollectSections();
}

// Called from SetCanvas, Awake and Start, so it works whichever comes first with a canvas; the
// flag turns the later calls into no-ops. The first section of each kind wins if there are
// several.
void GameUIManager::CollectSections() {
    engine::Canvas* canvas = _uiCanvas.get();
    if (!canvas || _sectionsCollected) return;
    _sectionsCollected = true;
    std::vector<UISection*> found;
    canvas->gameObject()->GetComponentsInChildren<UISection>(found, true);
    _uiSections.assign(found.begin(), found.end());
    _mainMenuSection = nullptr;
    _gameUISection = nullptr;
    for (UISection* s : found) {
        if (!_mainMenuSection.get())
            if (auto* m = dynamic_cast<MainMenuUISection*>(s)) _mainMenuSection = m;
        if (!_gameUISection.get())
            if (auto* g = dynamic_cast<Game::GameUISection*>(s)) _gameUISection = g;
    }
    if (Game::GameUISection* game = _gameUISection.get()) {
        if (ClickableArea* area = game->ClickableArea())
            _tapListener =
                area->PointerDown.Add([this](engine::PointerEventData*) { ClickableArea_PointerDown(); });
    }
}

void GameUIManager::SubscribeToMatch() {
    GM::GameManager* gm = GM::GameManager::Instance();
    // Remembering the manager already subscribed to keeps a repeated call from adding a second
    // listener to it.
    if (!gm || _matchSubscribed.get() == gm) return;
    _matchSubscribed = gm;
    // The match's own state decides whether the back key leaves the level.
    gm->OnStateChanged.Add(this, [this](GM::GameManager::State state) {
        if (state == GM::GameManager::State::GameRunning) {
            // The match can report running while the menu is showing; the check keeps that from
            // replacing the menu's quit action with the in-level one.
            if (_state == State::Game) SetInGameHomeBackButtonCallback();
        } else if (state == GM::GameManager::State::GamePause ||
                   state == GM::GameManager::State::GoalScored) {
            PhysicalBackButton::ResetBackButtonCallback();
        }
    });
}

void GameUIManager::Start() {
    CollectSections();
    SubscribeToMatch();
    // SetState hides only the current section, so all of them are hidden first; otherwise one left
    // visible in the scene would stay on screen beside the menu.
    for (auto& section : _uiSections)
        if (UISection* s = section.get()) s->Hide();
    SetState(State::MainMenu);
    // SetState installs a back action only for the game state, so code that enters the menu has to
    // set the quit action itself.
    SetMainMenuQuitBackButtonCallback();
}

void GameUIManager::OnDestroy() {
    // The tap listener captures this, so its connection is given up before the manager goes away.
    _tapListener = engine::Connection();
    GM::IMatchInterface::Unregister(this);
    // Cleared only if it still points here, so destroying an older manager doesn't unregister a
    // newer one.
    if (S().instance.get() == this) S().instance = nullptr;
}

// The old section is hidden before the new one is shown, and _state is updated before the signal
// fires, so listeners that look at the manager see the new state. If the wanted section wasn't
// found, nothing is shown, but the state still changes and is announced.
void GameUIManager::SetState(State state) {
    if (UISection* current = _currentSection.get()) current->Hide();
    if (_state == State::MainMenu)
        if (MainMenuPreviewSlot* preview = _mainMenuPreview.get()) preview->Hide();
    if (state == State::Game) {
        _currentSection = _gameUISection.get();
        SetInGameHomeBackButtonCallback();
    } else if (state == State::MainMenu) {
        _currentSection = _mainMenuSection.get();
        if (MainMenuPreviewSlot* preview = _mainMenuPreview.get()) preview->Show();
        Sounds::Cues::MenuMusic();
    }
    if (UISection* current = _currentSection.get()) current->Show();
    _state = state;
    StateChanged().Fire(state);
}

void GameUIManager::LevelButtonClicked(LevelPtr levelConfig, std::int64_t levelIndex) {
    // A second press while the move runs would load the level twice.
    if (_transitionRunning || !levelConfig) return;
    // Set before any transition starts, because without a preview and fader complete() runs inside
    // this call and clears the flag; setting it afterwards would block every later press.
    _transitionRunning = true;
    // The level and index are captured by value since the transition may finish after this call
    // has returned. The manager is looked up again at that point, so if none is registered any
    // more the completion does nothing.
    auto complete = [levelConfig, levelIndex] {
        if (GameUIManager* m = Instance()) m->OnToLevelTransitionComplete(levelConfig, levelIndex);
    };
    SceneChangeFader* fader = _mainMenuToGameTransitionFader.get();
    // The preview runs the transition when there is one, otherwise the fader alone does, and with
    // neither the level opens at once.
    if (MainMenuPreviewSlot* preview = _mainMenuPreview.get()) {
        preview->MainMenuToGameTransition(fader, complete, [](float) {});
    } else if (fader) {
        fader->LaunchFadeOutSimple(complete);
    } else {
        complete();
    }
}

// The game section is shown before the level listeners run, and the fade in starts after them.
// Without a fader the completion signal fires directly, so code waiting for it is still told.
void GameUIManager::OnToLevelTransitionComplete(LevelPtr levelConfig, std::int64_t levelIndex) {
    _transitionRunning = false;
    SetState(State::Game);
    MainMenu_LevelButtonClick.Invoke(std::move(levelConfig), levelIndex);
    if (SceneChangeFader* fader = _mainMenuToGameTransitionFader.get())
        fader->LaunchFadeInSimple([] { OnFadeToLevelComplete().Fire(); });
    else
        OnFadeToLevelComplete().Fire();
}

void GameUIManager::MainMenuButtonClicked() {
    // The state changes first, so if the listeners below set the match running again, the handler
    // in SubscribeToMatch no longer installs the in-level back action.
    SetState(State::MainMenu);
    Game_GoToMainMenuBtnClick.Invoke();
    if (MainMenuUISection* menu = _mainMenuSection.get())
        if (LevelMapSlot* map = menu->LevelMap()) map->OnMainMenuShown();
    MainMenuClick().Fire();
    // Comes after the listeners because a pause they cause in the match resets the back callback,
    // which would take the quit action away again.
    SetMainMenuQuitBackButtonCallback();
    // Leaving the level may have turned the music down again after the menu started it.
    if (Sounds::SoundsManager* sounds = Sounds::SoundsManager::Instance()) sounds->EnableMusic(true);
}

void GameUIManager::InitMainMenuSection(const std::vector<LevelPtr>& levelConfigs) {
    _levels = levelConfigs;
    if (MainMenuUISection* menu = _mainMenuSection.get()) menu->Init(levelConfigs);
}

void GameUIManager::SetScrollToLevel(std::int64_t levelIndex) {
    // Kept here as well as passed on, so ScrollToLevel has an answer while there is no map. Once a
    // map exists, its own value takes precedence over this one.
    _scrollToLevel = levelIndex;
    if (MainMenuUISection* menu = _mainMenuSection.get())
        if (LevelMapSlot* map = menu->LevelMap()) map->SetScrollToLevel(levelIndex);
}

std::int64_t GameUIManager::ScrollToLevel() const {
    if (MainMenuUISection* menu = _mainMenuSection.get())
        if (LevelMapSlot* map = menu->LevelMap()) return map->ScrollToLevel();
    return _scrollToLevel;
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
