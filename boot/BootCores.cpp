/*
 * Holds the readiness flags of the two boot cores and runs the player systems' start-up in six
 * ordered steps. The flags live in the current Runtime's state, so each Runtime has its own. Awake
 * runs the first step and Update runs one more on each new frame. The sixth step requests the
 * login, and the LoginFailed event is what sets the player systems' flag. The SDK flag is set from
 * outside, through InitializeUA.
 */
#include "boot/PlayerSystemsBootCore.h"
#include "boot/SDKBootCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "profile/PlayerProfile.h"
#include "services/NativeLogin.h"
#include "services/SettingsManager.h"

namespace Preloading {

struct SDKBootCore::State {
    engine::Ref<SDKBootCore> instance;
    bool isReady = false;
};

struct PlayerSystemsBootCore::State {
    bool isReady = false;
};

namespace {
SDKBootCore::State& Sdk() {
    return engine::Runtime::Current().State<SDKBootCore::State>();
}
PlayerSystemsBootCore::State& Core() {
    return engine::Runtime::Current().State<PlayerSystemsBootCore::State>();
}
}  // namespace

bool SDKBootCore::IsReady() {
    return Sdk().isReady;
}
SDKBootCore* SDKBootCore::Instance() {
    return Sdk().instance.get();
}
void SDKBootCore::InitializeUA() {
    Sdk().isReady = true;
}

void SDKBootCore::Awake() {
    gameObject()->DontDestroyOnLoad();
    Sdk().instance = this;
}

bool PlayerSystemsBootCore::IsReady() {
    return Core().isReady;
}

void PlayerSystemsBootCore::Awake() {
    gameObject()->DontDestroyOnLoad();
    // A platform login that succeeds must also mark the player systems ready.
    Integration::NativeLogin::LoginFailed()
        .Subscribe([](const std::string&) { Core().isReady = true; })
        .AddTo(this);
    // Recording the frame before the first step stops an Update in this same frame from running
    // the second. The subscription above has to exist before step six requests the login.
    _lastFrame = engine::Time::frameCount();
    RunStep();
}

void PlayerSystemsBootCore::Update() {
    if (_step >= 6) return;
    const int64_t frame = engine::Time::frameCount();
    if (frame == _lastFrame) return;
    _lastFrame = frame;
    RunStep();
}

// The counter moves on before the step's work, so a step whose component is missing logs an error
// and is not retried. From _step 0 the first call runs case 1, and after case 6 Update returns
// early.
void PlayerSystemsBootCore::RunStep() {
    auto missing = [this](const char* what) {
        engine::Log::Error(TypeName() + ":: (" + gameObject()->name() +
                           ")  Component not assigned in the inspector: " + what);
    };
    switch (++_step) {
        case 1:
            if (auto* r = _achievementReporter.get())
                r->Init();
            else
                missing("AchievementReporter");
            break;
        case 2:
            RuntimeSettings::SettingsManager::StartInitialization();
            break;
        case 3:
            PlayerControl::PlayerProfile::InitPhaseOne();
            break;
        case 4:
            if (auto* p = _achievementProcessor.get())
                p->Init();
            else
                missing("AchievementProcessor");
            break;
        case 5:
            PlayerControl::PlayerProfile::InitPhaseTwo();
            break;
        case 6:
            Integration::NativeLogin::RequestLogin();
            break;
        default:
            break;
    }
}

}  // namespace Preloading
