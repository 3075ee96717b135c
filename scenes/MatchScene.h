#pragma once
// The main scene: the interface (menu, HUD, popups, with the full-screen tap area), the match
// controller with its score and combo managers, the pools, the game camera, the sound manager,
// the pitch's field system, the goal celebration and the level label.
#include <memory>

#include "content/GameConfig.h"
#include "scenes/MatchTemplates.h"
#include "ui/InterfaceBuilder.h"

namespace engine {
class Camera;
class GameObject;
class Text;
}  // namespace engine
namespace GM {
class GameManager;
class ScoreManager;
}  // namespace GM
namespace Combo {
class ComboManager;
}
namespace CameraControl {
class GameCamera;
}
namespace UI {
class GameUIManager;
class ClickableArea;
}  // namespace UI
namespace Sounds {
class SoundsManager;
}
namespace GameField {
class FieldSystem;
}
namespace Effects {
class GoalEffect;
}
namespace DailyBonus {
class DailyBonusManager;
class DailyBonusUI;
}  // namespace DailyBonus
namespace Tutorial {
class TutorialManager;
}
namespace Pooling {
class GenericPooler;
class AutoPooler;
}  // namespace Pooling

namespace Scenes {

struct MatchScene {
    GM::GameManager* GameManager = nullptr;
    GM::ScoreManager* ScoreManager = nullptr;
    Combo::ComboManager* ComboManager = nullptr;
    CameraControl::GameCamera* GameCamera = nullptr;
    engine::Camera* Camera = nullptr;
    UI::GameUIManager* UIManager = nullptr;
    UI::ClickableArea* TapArea = nullptr;
    Sounds::SoundsManager* Sounds = nullptr;
    GameField::FieldSystem* FieldSystem = nullptr;
    Effects::GoalEffect* GoalEffect = nullptr;
    Pooling::GenericPooler* Pooler = nullptr;
    Pooling::AutoPooler* AutoPooler = nullptr;
    engine::GameObject* LevelLabel = nullptr;
    const MatchTemplateSet* Templates = nullptr;
    Tutorial::TutorialManager* Tutorial = nullptr;
    DailyBonus::DailyBonusManager* DailyBonus = nullptr;
    DailyBonus::DailyBonusUI* DailyBonusReel = nullptr;
};

// Where the game camera starts: behind and above the first attackers.
inline constexpr engine::Vector3 kCameraStartPosition{0.0f, 20.0f, -18.0f};

// Builds the objects in the scene being built (call inside a scene's build function, or between
// Runtime::BeginBuild and EndBuild). `config` is the configuration the scene starts with.
MatchScene BuildMatchScene(std::shared_ptr<const Configs::GameConfig> config,
                           UI::InterfaceFactories factories = {});

}  // namespace Scenes
