#include "scenes/MatchScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRegistry.h"
#include "framework/AutoPooler.h"
#include "framework/GenericPooler.h"
#include "match/ComboManager.h"
#include "match/GameCamera.h"
#include "match/GameManager.h"
#include "match/GoalEffect.h"
#include "match/ScoreManager.h"
#include "match/SoundDirector.h"
#include "meta/dailybonus/DailyBonusManager.h"
#include "meta/dailybonus/DailyBonusScreen.h"
#include "meta/dailybonus/DailyBonusUI.h"
#include "meta/tutorial/TutorialManager.h"
#include "meta/tutorial/TutorialScreen.h"
#include "pitch/FieldBootstrap.h"
#include "pitch/SoundBank.h"
#include "pitch/SoundsManager.h"
#include "scenes/CelebrationPlacer.h"
#include "scenes/GameScreens.h"
#include "scenes/models/FinishModels.h"
#include "scenes/models/Lighting.h"
#include "scenes/models/PitchTemplates.h"
#include "ui/GameUIManager.h"
#include "ui/InterfaceBuilder.h"
#include "ui/game/GameUISection.h"
#include "ui/weekly/WeeklyLeagueUI.h"

namespace Scenes {

using engine::GameObject;
using engine::Vector3;

MatchScene BuildMatchScene(std::shared_ptr<const Configs::GameConfig> config,
                           UI::InterfaceFactories factories) {
    MatchScene scene;
    // What the busiest level switches on in play: every receiver's ring and the score labels are
    // canvases, each effect a particle system, each defender and the ball a trail.
    engine::RenderRegistry::Get().Reserve({1024, 64, 16});
    engine::UIRegistry::Get().Reserve(32);
    const MatchTemplateSet& templates = MatchTemplateLibrary::Register(config ? config->BallConfig : nullptr);
    scene.Templates = &templates;

    // Pools first: everything below takes from them.
    scene.Pooler = GameObject::Create("Pools")->AddComponent<Pooling::GenericPooler>();
    scene.AutoPooler = GameObject::Create("AutoPools")->AddComponent<Pooling::AutoPooler>();

    // The interface before the match controller, which finds it when created.
    const UI::InterfaceFactories screens = GameScreenFactories();
    if (!factories.LevelMap) factories.LevelMap = screens.LevelMap;
    if (!factories.RewardPopup) factories.RewardPopup = screens.RewardPopup;
    if (!factories.MainMenuPreview) factories.MainMenuPreview = screens.MainMenuPreview;
    if (!factories.Banner) factories.Banner = screens.Banner;
    UI::Interface ui = UI::BuildInterface(std::move(factories));
    scene.UIManager = ui.Manager;
    scene.TapArea = ui.GameSection ? ui.GameSection->ClickableArea() : nullptr;

    // The match controller before its score and combo managers, which subscribe when created.
    GameObject* match = GameObject::Create("GameManager");
    scene.GameManager = match->AddComponent<GM::GameManager>();
    scene.ComboManager = match->AddComponent<Combo::ComboManager>();
    scene.ScoreManager = match->AddComponent<GM::ScoreManager>();
    scene.GameManager->SetTemplates(templates.Match);
    scene.GameManager->SetComboManager(scene.ComboManager);
    scene.GameManager->SetScoreManager(scene.ScoreManager);
    scene.GameManager->SetInitialGameConfig(config);
    scene.ScoreManager->SetLabelTemplate(templates.ScoreLabel);

    GameObject* cameraObject = GameObject::Create("GameCamera");
    cameraObject->transform()->SetPositionAndRotation(kCameraStartPosition,
                                                      engine::Quaternion::Euler(35.0f, 0, 0));
    scene.Camera = cameraObject->AddComponent<engine::Camera>();
    scene.GameCamera = cameraObject->AddComponent<CameraControl::GameCamera>();
    if (config && config->CameraConfig) scene.GameCamera->SetConfig(config->CameraConfig);

    // The sound groups and the music the sound manager names.
    Sounds::SoundBank::Register();
    GameObject* sounds = GameObject::Create("SoundsManager");
    scene.Sounds = sounds->AddComponent<Sounds::SoundsManager>();
    // What the match does, heard: it plays the cues from the match's events.
    sounds->AddComponent<Sounds::SoundDirector>();

    // The pitch: its built-in template and tiles, and the field system with the built-in looks.
    Models::RegisterPitchTemplates();
    GameField::FieldBootstrap::Bootstrap();
    scene.FieldSystem = Models::AddFieldSystem(GameObject::Create("FieldSystem"));

    // Sun, sky and ambient light of the stadium, and the models that topple when the ball goes in.
    Models::ApplyStadiumLighting();
    Models::FinishModel finish = Models::BuildFinishCelebration();
    if (finish.root) finish.root->AddComponent<CelebrationPlacer>();

    GameObject* effect = GameObject::Create("GoalEffect");
    scene.GoalEffect = effect->AddComponent<Effects::GoalEffect>();
    scene.GoalEffect->SetEffectTemplate(templates.GoalBurst);
    scene.GameManager->SetGoalEffect(scene.GoalEffect);

    // The "Level N" label on the pitch, beside the first attacker.
    engine::Canvas* labelCanvas = engine::CreateCanvas("LevelLabel", engine::Canvas::RenderMode::WorldSpace);
    GameObject* label = labelCanvas->gameObject();
    label->GetComponent<engine::RectTransform>()->SetSizeDelta({240, 60});
    label->transform()->SetLocalScale(Vector3::one() * 0.04f);
    GameObject* labelTextObject = engine::CreateUIObject("Text", label->transform());
    auto* labelRect = labelTextObject->GetComponent<engine::RectTransform>();
    labelRect->SetAnchors({0, 0}, {1, 1});
    labelRect->SetSizeDelta({0, 0});
    auto* labelText = labelTextObject->AddComponent<engine::Text>();
    labelText->SetRaycastTarget(false);
    label->SetActive(false);
    scene.LevelLabel = label;
    scene.GameManager->SetLevelLabel(label, labelText);

    // Around the match: the guided first level first, so that from its first frame it holds back
    // the daily bonus, which would otherwise open over the first level's map.
    scene.Tutorial = Tutorial::BuildTutorial(scene.UIManager, scene.Camera, nullptr);
    DailyBonus::DailyBonusScreen bonus = DailyBonus::BuildDailyBonus();
    scene.DailyBonus = bonus.Manager;
    scene.DailyBonusReel = bonus.Reel;
    scene.Tutorial->_pars.DailyBonusManager = bonus.Manager;
    // The weekly league waits while the tutorial runs and the daily bonus shows.
    if (ui.WeeklyLeague) {
        ui.WeeklyLeague->_tutorialRunning = [] { return Tutorial::TutorialManager::Running(); };
        ui.WeeklyLeague->_dailyBonusVisible = [] { return DailyBonus::DailyBonusUI::IsVisible(); };
    }

    return scene;
}

}  // namespace Scenes
