/*
 * A fixed table pairs each button's category and label with a member function, and Invoke runs the
 * chosen one before announcing its name to listeners. Most of the work is done by static profile
 * calls, so the object itself holds little beyond the PropertyChanged event. The login and
 * gameplay actions pass straight to their own subsystems.
 */
#include "services/debug/DebugOptions.h"

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "match/GameManager.h"
#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileUtility.h"
#include "services/NativeLogin.h"
#include "services/PropConst.h"

namespace Integration {

using PlayerControl::PlayerProfile;
using PlayerControl::PlayerProfileUtility;
using P = RuntimeSettings::PropConst;

// The instance belongs to the current runtime, and so do the listeners on its PropertyChanged
// event.
DebugOptions& DebugOptions::Current() {
    return engine::Runtime::Current().State<DebugOptions>();
}

const std::vector<DebugOptions::Action>& DebugOptions::Actions() {
    using D = DebugOptions;
    // Built on the first call and shared afterwards. Nothing sorts it, so a new entry must be
    // placed by hand within its category, at the position its priority gives. The entries store
    // member pointers, so the table isn't tied to an instance.
    static const std::vector<Action> actions = {
        {PlayerProfileCat, "Unlock all levels", 0, &D::UnlockAllLevels},
        {PlayerProfileCat, "Unlock next level", 1, &D::UnlockNextLevel},
        {PlayerProfileCat, "Lock all levels", 2, &D::LockAllLevels},
        {PlayerProfileCat, "Add 1K soft currency", 3, &D::AddSoftCurrency1K},
        {PlayerProfileCat, "Add 10K soft currency", 4, &D::AddSoftCurrency10K},
        {PlayerProfileCat, "Add 100K soft currency", 5, &D::AddSoftCurrency100K},
        {PlayerProfileCat, "Set soft currency to zero", 6, &D::SetSoftCurrencyToZero},
        {PlayerProfileCat, "Reset all stars", 7, &D::ResetAllStars},
        {PlayerProfileCat, "Reset all points", 8, &D::ResetAllPoints},
        {PlayerProfileCat, "Delete all data", 9, &D::DeleteAllData},
        {Authorization, "Login", 0, &D::Login},
        {Authorization, "Sign out", 1, &D::Signout},
        {AssetBundles, "Delete asset bundles cache", 0, &D::DeleteAssetBundlesCache},
        {Gameplay, "Set five stars", 0, &D::SetFiveStars},
    };
    return actions;
}

void DebugOptions::Invoke(const Action& action) {
    // An action without a function is skipped but still announced. Announcing comes after the run,
    // so listeners that read the profile see the new values.
    if (action.Run) (this->*action.Run)();
    OnPropertyChanged(action.Name);
}

void DebugOptions::UnlockAllLevels() {
    // A fixed high number is written; the real number of levels isn't consulted.
    PlayerProfile::SetLongValue(P::CurrentLevel, 100000, true);
}

void DebugOptions::UnlockNextLevel() {
    const std::int64_t current = PlayerProfile::GetLongValue(P::CurrentLevel);
    // Adding one to the largest 64-bit value would be signed overflow, which is undefined
    // behaviour, so the call leaves that value alone.
    if (current == std::numeric_limits<std::int64_t>::max()) return;
    PlayerProfile::SetLongValue(P::CurrentLevel, current + 1, true);
}

void DebugOptions::LockAllLevels() {
    PlayerProfile::SetLongValue(P::CurrentLevel, 0, true);
}

void DebugOptions::AddSoftCurrency1K() {
    // Adds to the balance, so repeated presses accumulate: two presses give 2000 more.
    // SetSoftCurrencyToZero overwrites it instead.
    PlayerProfile::AddValue(P::SoftCurrency, 1000);
}
void DebugOptions::AddSoftCurrency10K() {
    PlayerProfile::AddValue(P::SoftCurrency, 10000);
}
void DebugOptions::AddSoftCurrency100K() {
    PlayerProfile::AddValue(P::SoftCurrency, 100000);
}

void DebugOptions::SetSoftCurrencyToZero() {
    PlayerProfile::SetLongValue(P::SoftCurrency, 0, true);
}

void DebugOptions::ResetAllStars() {
    // The "Stars" total stays as it is.
    const std::int64_t levels = PlayerProfile::GetMaxLevel();
    // Level keys count from zero: if GetMaxLevel returns 3, the keys for 0, 1 and 2 are cleared.
    for (std::int64_t n = 0; n < levels; ++n)
        PlayerProfile::SetLongValue(PlayerProfileUtility::CachedStarsPerLevel(n), 0, true);
}

// Clears the all-time and weekly totals along with the per-level scores behind them. Resetting
// only one side would leave totals that don't match their levels.
void DebugOptions::ResetAllPoints() {
    PlayerProfile::SetLongValue(P::TotalPoints, 0, true);
    PlayerProfile::SetLongValue(P::TotalPointsWeekly, 0, true);
    const std::int64_t levels = PlayerProfile::GetMaxLevel();
    for (std::int64_t n = 0; n < levels; ++n) {
        PlayerProfile::SetLongValue(PlayerProfileUtility::CachedScorePerLevel(n), 0, true);
        PlayerProfile::SetLongValue(PlayerProfileUtility::CachedScorePerLevelWeekly(n), 0, true);
    }
}

void DebugOptions::DeleteAllData() {
    PlayerProfile::ClearProfile();
}

void DebugOptions::DeleteAssetBundlesCache() {
    // The configuration in play is shared: the match keeps what it holds. This build downloads
    // through no platform cache, so there is nothing of the platform's to clear.
    const bool result = true;
    engine::Log::Info(std::string("Clear cache result: ") + (result ? "true" : "false"));
}

void DebugOptions::SetFiveStars() {
    // Only a running level has stars to set.
    if (!GM::GameManager::Instance()) return;
    GM::GameManager::SetStarsToFive();
}

void DebugOptions::Login() {
    // Any outcome is left to NativeLogin; nothing is returned here to tell Invoke whether it
    // worked.
    NativeLogin::PerformLogin();
}

void DebugOptions::Signout() {
    NativeLogin::PerformSignout();
}

}  // namespace Integration
