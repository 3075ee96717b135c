/*
 * Publishes the settings assets and pushes their local defaults in a fixed order, spread over
 * frames. Awake deals with the monetization settings at once; StartInitialization needs an awake
 * instance, publishes the other two and arms the routine that Update advances. Readiness lives in
 * the runtime's state, not in the component.
 */
#include "services/SettingsManager.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/Hub.h"
#include "framework/PoolingExt.h"
#include "services/DefaultSettings.h"
#include "services/Settings.h"

namespace RuntimeSettings {

struct SettingsManager::State {
    engine::Ref<SettingsManager> instance;
    bool isReady = false;
};

namespace {
SettingsManager::State& S() {
    return engine::Runtime::Current().State<SettingsManager::State>();
}
}  // namespace

SettingsManager::SettingsManager()
    : GameSettings(DefaultSettings::MakeGameSettings()),
      UISettings(DefaultSettings::MakeUISettings()),
      MonetizationSettings(DefaultSettings::MakeMonetizationSettings()) {}

bool SettingsManager::IsReady() {
    return S().isReady;
}
SettingsManager* SettingsManager::Instance() {
    return S().instance.get();
}

void SettingsManager::Awake() {
    S().instance = this;
    // Published here and not in the routine, so these settings can be read before
    // StartInitialization is called.
    Settings::Publish(MonetizationSettings);
    if (MonetizationSettings) MonetizationSettings->PushLocalDefaults();
}

void SettingsManager::StartInitialization() {
    SettingsManager* self = Instance();
    if (!self) {
        engine::Log::Error("SettingsManager: no instance to initialize");
        return;
    }
    Pooling::PoolingExt::Cache();
    Settings::Publish(self->GameSettings);
    Settings::Publish(self->UISettings);
    // Calling again restarts the routine from its first step; a readiness already reached stays
    // true meanwhile.
    self->_routineStart = engine::Time::frameCount();
    self->_routineStep = 0;
}

// The routine: wait a frame, push the game settings, wait a frame, push the interface settings,
// wait two frames, ready.
void SettingsManager::Update() {
    // A negative start means the routine is idle.
    if (_routineStart < 0) return;
    const int64_t frames = engine::Time::frameCount() - _routineStart;
    // Started at frame 10, the steps run at frames 11, 12 and 14. The else-if chain allows one
    // step per Update, so the order holds even if frames were missed.
    if (_routineStep == 0 && frames >= 1) {
        _routineStep = 1;
        if (GameSettings) GameSettings->PushLocalDefaults();
    } else if (_routineStep == 1 && frames >= 2) {
        _routineStep = 2;
        if (UISettings) UISettings->PushLocalDefaults();
    } else if (_routineStep == 2 && frames >= 4) {
        _routineStep = 3;
        _routineStart = -1;
        // Set before the signal fires, so a listener that asks IsReady gets true.
        S().isReady = true;
        Data::Hub::SettingsManagerReady().Fire();
    }
}

}  // namespace RuntimeSettings
