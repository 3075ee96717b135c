/*
 * Compares the stored time of the last bonus with the clock and, once a full period has gone by,
 * fires a signal that this same component answers by trying to open the reel. A routine repeats
 * the check while the reel is closed. An attempt turned down by the menu state is not queued: the
 * bonus stays due and the next check fires again. The instance, signal, clock and fallback
 * settings live in the runtime's state, so the static methods share them.
 */
#include "meta/dailybonus/DailyBonusManager.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Routines.h"
#include "engine/routine/Waits.h"
#include "meta/dailybonus/DailyBonusUI.h"
#include "services/DefaultSettings.h"
#include "services/Prefs.h"
#include "services/Settings.h"
#include "services/SettingsConst.h"
#include "ui/GameUIManager.h"
#include "ui/game/InterstitialAdPopUp.h"

namespace DailyBonus {

namespace {
struct ManagerState {
    engine::Ref<DailyBonusManager> instance;
    SignalsFramework::Signal<> nowAvailable;
    std::function<std::int64_t()> clock;
    std::shared_ptr<RuntimeSettings::GameSettings> defaults;
    bool heldBack = false;
};
ManagerState& S() {
    return engine::Runtime::Current().State<ManagerState>();
}
constexpr std::int64_t kDefaultPeriod = 86400;
}  // namespace

DailyBonusManager* DailyBonusManager::Instance() {
    return S().instance.get();
}

SignalsFramework::Signal<>& DailyBonusManager::NowAvailable() {
    return S().nowAvailable;
}

// The fallback settings are built on first need and kept in the shared state, which owns them;
// callers get a plain pointer and must not delete it.
RuntimeSettings::GameSettings* DailyBonusManager::Settings() {
    if (RuntimeSettings::GameSettings* published = RuntimeSettings::Settings::GameSettings())
        return published;
    auto& defaults = S().defaults;
    if (!defaults) {
        defaults = RuntimeSettings::DefaultSettings::MakeGameSettings();
        defaults->PushLocalDefaults();
    }
    return defaults.get();
}

std::int64_t DailyBonusManager::Now() {
    if (auto& clock = S().clock) return clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void DailyBonusManager::SetClock(std::function<std::int64_t()> clock) {
    S().clock = std::move(clock);
}

void DailyBonusManager::HoldBackForThisRun(bool hold) {
    S().heldBack = hold;
}

void DailyBonusManager::SetDailyBonusTimestamp() {
    // Kept as 32-bit Unix seconds, as the key has always been stored.
    Integration::Prefs::Store().SetInt(DailyBonusTimestampKey, static_cast<std::int32_t>(Now()));
}

std::int64_t DailyBonusManager::GetDailyBonusTimestamp() {
    return Integration::Prefs::Store().GetInt(DailyBonusTimestampKey, 0);
}

void DailyBonusManager::Awake() {
    S().instance = this;
}

// The subscription comes before the routine, which may fire as soon as it runs and would otherwise
// find no listener. A zero or negative interval becomes one second.
void DailyBonusManager::Start() {
    _gameSettings = Settings();
    if (_updateTime <= 0.0f) _updateTime = 1.0f;
    _nowAvailableSub = NowAvailable().Subscribe([this] { ShowDailyBonus(); });
    _nowAvailableSub.AddTo(this);
    _routine = engine::Routines::Start(this, AvailabilityRoutine());
}

void DailyBonusManager::OnDestroy() {
    // Clears the pointer only if it still refers to this object, so a manager that has since taken
    // over stays registered.
    if (S().instance.get() == this) S().instance = nullptr;
}

std::int64_t DailyBonusManager::Period() const {
    // Read each time: settings published after the start (the remote ones) count from then on.
    RuntimeSettings::GameSettings* settings = Settings();
    return settings ? settings->GetLong(RuntimeSettings::SettingsConst::DBPeriod) : kDefaultPeriod;
}

// With a stored time of 1000000 and a period of 86400, a check at 1086399 gives 86399 and is too
// early; at 1086400 the bonus is due.
void DailyBonusManager::Evaluate() {
    _dailyBonusTimestamp = GetDailyBonusTimestamp();
    if (Now() - _dailyBonusTimestamp < Period()) {
        _isAvailable = false;
        return;
    }
    _isAvailable = true;
    NowAvailable().Fire();
}

engine::Routine DailyBonusManager::AvailabilityRoutine() {
    _dailyBonusTimestamp = GetDailyBonusTimestamp();
    // Zero is what the getter returns when no time is stored, so a first run is due at once,
    // whatever the period.
    if (_dailyBonusTimestamp == 0) {
        _isAvailable = true;
        NowAvailable().Fire();
    }
    // The loop ends for good if the object is inactive at a check, since only Start launches this
    // routine.
    while (gameObject()->activeInHierarchy()) {
        if (!ActiveNow) Evaluate();
        co_await engine::WaitForSeconds(_updateTime);
    }
}

void DailyBonusManager::ShowDailyBonus() {
    if (!_isAllowed || ActiveNow || S().heldBack) return;
    // Only the main menu shows it: a level, or the move into one, leaves it for the next check.
    UI::GameUIManager* ui = UI::GameUIManager::Instance();
    if (!ui || ui->CurrentState() != UI::GameUIManager::State::MainMenu || ui->IsTransitionRunning()) return;
    // Nor under the promotion shown on the way home: the back key would close the reel behind it.
    if (!_interstitial.get())
        _interstitial = engine::Runtime::Current().FindObjectOfType<UI::Game::InterstitialAdPopUp>(true);
    if (UI::Game::InterstitialAdPopUp* promo = _interstitial.get())
        if (promo->IsShowing()) return;
    DailyBonusUI* reel = _dailyBonusUI.get();
    if (!reel) return;
    // Init must come first: it deals the cards and arms the spin button, while Show makes the
    // screen live and sets ActiveNow, which pauses the checks.
    reel->Init();
    reel->Show();
}

}  // namespace DailyBonus
