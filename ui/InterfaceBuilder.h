#pragma once
// Builds the interface of the main scene: the canvas with the main menu and game sections, the HUD,
// the notices, the continue offers, the interstitial and the fader, and the GameUIManager that owns
// them. The level map, the reward popup and the menu preview are made by factories, so the real
// screens replace the simple placeholders here without touching this file.
#include <functional>

namespace engine {
class Canvas;
class GameObject;
class Transform;
}  // namespace engine

namespace UI {

class GameUIManager;
class LevelMapSlot;
class MainMenuPreviewSlot;
class SceneChangeFader;
class PromoBanner;
namespace Leaderboards {
class LeaderboardUI;
class NotLoggedInLeaderboardPopup;
}  // namespace Leaderboards
namespace WeeklyLeague {
class WeeklyLeagueUI;
}
namespace Game {
class RewardPopupSlot;
class GameUISection;
class InterstitialAdPopUp;
}  // namespace Game

struct InterfaceFactories {
    // Each builds its screen under `parent` (a stretched object of the section) and returns the slot.
    std::function<LevelMapSlot*(engine::Transform* parent)> LevelMap;
    std::function<Game::RewardPopupSlot*(engine::Transform* parent)> RewardPopup;
    // The preview lives in the 3D scene; `parent` is the main menu section, under the map.
    std::function<MainMenuPreviewSlot*(engine::Transform* parent)> MainMenuPreview;
    // The interstitial's banner component, added to `bannerObject` (the banner's rectangle). Without
    // one the interstitial shows the stand-in card.
    std::function<UI::PromoBanner*(engine::GameObject* bannerObject)> Banner;
};

struct Interface {
    GameUIManager* Manager = nullptr;
    engine::Canvas* Canvas = nullptr;
    SceneChangeFader* Fader = nullptr;
    Game::GameUISection* GameSection = nullptr;
    Game::InterstitialAdPopUp* Interstitial = nullptr;
    PromoBanner* Banner = nullptr;
    Leaderboards::LeaderboardUI* Leaderboard = nullptr;
    Leaderboards::NotLoggedInLeaderboardPopup* NotLoggedIn = nullptr;
    // Its idle checks (the tutorial, the daily bonus) are wired in by the scene.
    WeeklyLeague::WeeklyLeagueUI* WeeklyLeague = nullptr;
};

// The placeholders: a grid of level buttons, a win popup (next, retry, home), a preview that only
// fades.
InterfaceFactories PlaceholderFactories();

// Call while the scene is being built. Missing factories use the placeholders.
Interface BuildInterface(InterfaceFactories factories = {});

}  // namespace UI
