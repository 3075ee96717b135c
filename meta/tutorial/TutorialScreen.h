#pragma once
// The tutorial as the scene has it: its mask, tip and hand over the main menu, its mask, tips,
// hand and tap blocker in the game section (over the HUD, under the popups), and the manager.
namespace engine {
class Camera;
}
namespace UI {
class GameUIManager;
}
namespace DailyBonus {
class DailyBonusManager;
}

namespace Tutorial {

class TutorialManager;

// Call while the scene is being built, after the interface and before the daily bonus manager is
// started (the tutorial holds the bonus back from its first frame).
TutorialManager* BuildTutorial(UI::GameUIManager* ui, engine::Camera* gameCamera,
                               DailyBonus::DailyBonusManager* dailyBonus);

}  // namespace Tutorial
