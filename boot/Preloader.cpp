/*
 * Loads the next scene with its activation held and releases it when the services are ready. Start
 * begins the load, then Start and Update call Advance, at most once per frame. Advance moves
 * through the steps in order and does nothing once it reaches Done.
 */
#include "boot/Preloader.h"

#include "boot/PlayerSystemsBootCore.h"
#include "boot/SDKBootCore.h"
#include "content/LevelConfigLoader.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "services/GameSparksSync.h"
#include "services/SettingsManager.h"

namespace Preloading {

struct Preloader::State {
    bool isActive = true;
};

namespace {
Preloader::State& S() {
    return engine::Runtime::Current().State<Preloader::State>();
}
}  // namespace

bool Preloader::IsActive() {
    return S().isActive;
}

bool Preloader::AllComponentsReady() const {
    return SDKBootCore::IsReady() && PlayerSystemsBootCore::IsReady() &&
           RuntimeSettings::SettingsManager::IsReady() && Integration::LevelConfigLoader::IsReady() &&
           Integration::SparkSync::GameSparksSync::BoolBufferSyncedOrFailed();
}

void Preloader::Awake() {
    S().isActive = true;
}

void Preloader::Start() {
    _load = engine::SceneManager::LoadSceneAsync(_nextSceneIndex);
    _load->SetAllowSceneActivation(false);
    _step = Step::WaitPlayerSystems;
    _lastFrame = engine::Time::frameCount();
    Advance();
}

void Preloader::Update() {
    const int64_t frame = engine::Time::frameCount();
    if (frame == _lastFrame) return;
    _lastFrame = frame;
    Advance();
}

void Preloader::Advance() {
    if (_step == Step::WaitPlayerSystems) {
        if (!PlayerSystemsBootCore::IsReady()) return;
        // This sets the SDK flag that AllComponentsReady tests, so the second wait could not end
        // without it.
        SDKBootCore::InitializeUA();
        _step = Step::WaitReady;
    }
    // A separate if, not an else, lets one call pass from the first wait to the second and even
    // finish in the same frame.
    if (_step == Step::WaitReady) {
        // The engine holds a held-back load at exactly this value.
        if (AllComponentsReady() && _load && _load->progress() == engine::AsyncOperation::kHeldProgress) {
            _load->SetAllowSceneActivation(true);
            S().isActive = false;
            _step = Step::Done;
        }
    }
}

}  // namespace Preloading
