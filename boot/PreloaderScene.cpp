#include "boot/PreloaderScene.h"

#include "boot/Loading.h"
#include "boot/PlayerSystemsBootCore.h"
#include "boot/Points.h"
#include "boot/Preloader.h"
#include "boot/SDKBootCore.h"
#include "content/LevelConfigLoader.h"
#include "engine/core/GameObject.h"
#include "framework/AutoPooler.h"
#include "framework/GenericPooler.h"
#include "profile/AchievementProcessor.h"
#include "profile/AchievementReporter.h"
#include "profile/PlayerProfile.h"
#include "services/AgeVerification.h"
#include "services/GameSparksSync.h"
#include "services/NativeLogin.h"
#include "services/SettingsManager.h"

namespace Preloading {

void BuildPreloaderScene(engine::Scene&) {
    // Everything on the boot object lives for the whole run (the boot core keeps it alive).
    engine::GameObject* boot = engine::GameObject::Create("Boot");
    boot->AddComponent<RuntimeSettings::SettingsManager>();
    boot->AddComponent<Integration::SparkSync::GameSparksSync>();
    boot->AddComponent<Integration::NativeLogin>();
    boot->AddComponent<Integration::AgeVerification>();
    boot->AddComponent<PlayerControl::PlayerProfile>();
    auto* reporter = boot->AddComponent<PlayerControl::Achievements::AchievementReporter>();
    auto* processor = boot->AddComponent<PlayerControl::Achievements::AchievementProcessor>();
    // Here, not in the main scene: the preloader waits for it.
    boot->AddComponent<Integration::LevelConfigLoader>();
    boot->AddComponent<SDKBootCore>();
    boot->AddComponent<Pooling::GenericPooler>();
    boot->AddComponent<Pooling::AutoPooler>();
    auto* core = boot->AddComponent<PlayerSystemsBootCore>();
    core->_achievementReporter = reporter;
    core->_achievementProcessor = processor;

    engine::GameObject::Create("Preloader")->AddComponent<Preloader>();

    engine::GameObject* loading = engine::GameObject::Create("Loading");
    loading->AddComponent<Loading>();
    engine::GameObject* points = engine::GameObject::Create("Points", loading->transform());
    for (const char* name : {"Dot1", "Dot2", "Dot3"})
        engine::GameObject::Create(name, points->transform())->SetActive(false);
    points->AddComponent<Points>();
}

}  // namespace Preloading
