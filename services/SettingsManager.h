#pragma once
// Publishes the settings assets and prepares them during the boot, one step per frame.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "services/SettingsRemoteAdapter.h"
#include "services/UISettings.h"

namespace RuntimeSettings {

class SettingsManager : public engine::Component {
public:
    // The assets; the authored defaults unless the scene sets others before the component wakes.
    std::shared_ptr<RuntimeSettings::GameSettings> GameSettings;
    std::shared_ptr<RuntimeSettings::UISettings> UISettings;
    std::shared_ptr<RuntimeSettings::MonetizationSettings> MonetizationSettings;

    SettingsManager();

    static bool IsReady();
    static SettingsManager* Instance();
    // Boot step: fills the pools' caches, publishes the game and interface settings, and pushes
    // them over the next frames; ready four frames after the call.
    static void StartInitialization();

    void Awake() override;
    void Update() override;

    struct State;

private:
    int64_t _routineStart = -1;
    int _routineStep = 0;
};

}  // namespace RuntimeSettings
