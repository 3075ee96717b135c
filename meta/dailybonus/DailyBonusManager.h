#pragma once
// Decides when the daily bonus is due and opens its reel. It sits on an object that stays active
// for the whole session, so it keeps checking after every level; it opens the reel only on the
// main menu, never during a level or the move into one.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "framework/Signal.h"

namespace RuntimeSettings {
class GameSettings;
}
namespace UI::Game {
class InterstitialAdPopUp;
}

namespace DailyBonus {

class DailyBonusUI;

class DailyBonusManager : public engine::Component {
public:
    static constexpr const char* DailyBonusTimestampKey = "daily_bonus_timestamp";

    static DailyBonusManager* Instance();
    // Raised whenever the bonus is found due.
    static SignalsFramework::Signal<>& NowAvailable();

    // Authored values.
    engine::Ref<DailyBonusUI> _dailyBonusUI;
    float _updateTime = 1.0f;

    // The reel is open; availability is not evaluated meanwhile.
    bool ActiveNow = false;

    bool IsAvailable() const { return _isAvailable; }
    bool IsAllowed() const { return _isAllowed; }
    void ShowDailyBonus();
    void AllowDailyBonus(bool value) { _isAllowed = value; }
    static void SetDailyBonusTimestamp();
    // Development runs that go straight to a screen of their own keep the reel shut for this run;
    // nothing is stored.
    static void HoldBackForThisRun(bool hold = true);
    static std::int64_t GetDailyBonusTimestamp();

    // The game settings the bonus reads: the published ones, or their authored defaults before the
    // settings are up (tools and tests without the preloader).
    static RuntimeSettings::GameSettings* Settings();

    // Unix seconds now; tests set a clock of their own (null: the system clock).
    static std::int64_t Now();
    static void SetClock(std::function<std::int64_t()> clock);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine AvailabilityRoutine();
    void Evaluate();
    std::int64_t Period() const;

    RuntimeSettings::GameSettings* _gameSettings = nullptr;
    std::int64_t _dailyBonusTimestamp = 0;
    bool _isAvailable = false;
    bool _isAllowed = true;
    SignalsFramework::Subscription _nowAvailableSub;
    engine::RoutineHandle _routine;
    engine::Ref<UI::Game::InterstitialAdPopUp> _interstitial;
};

}  // namespace DailyBonus
