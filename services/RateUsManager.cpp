/*
 * Keeps a count of completed levels in the preferences and decides from it whether a rating prompt
 * is due. Once the opt-out is stored, counting stops as well.
 */
#include "services/RateUsManager.h"

#include <climits>

#include "services/Prefs.h"
#include "services/Settings.h"
#include "services/SettingsConst.h"

namespace Integration {

void RateUsManager::OnLevelCompleted() {
    if (DontShowSetting()) return;
    engine::IPreferencesStore& prefs = Prefs::Store();
    const std::int32_t count = prefs.GetInt(LevelPrefKey, 0);
    // Stops at the maximum, since signed overflow is undefined.
    if (count < INT32_MAX) prefs.SetInt(LevelPrefKey, count + 1);
}

void RateUsManager::OnDontShow() {
    Prefs::Store().SetInt(DontShowPrefKey, 1);
}

bool RateUsManager::DontShowSetting() {
    // Presence of the key decides, whatever its value.
    return Prefs::Store().HasKey(DontShowPrefKey);
}

std::int32_t RateUsManager::TotalLevelCompleted() {
    return Prefs::Store().GetInt(LevelPrefKey, 0);
}

bool RateUsManager::ShouldPrompt() {
    if (DontShowSetting()) return false;
    const RuntimeSettings::MonetizationSettings* m = RuntimeSettings::Settings::MonetizationSettings();
    const long long at = m ? m->GetLong(RuntimeSettings::SettingsConst::ShowRateUsAt) : 0;
    const long long each = m ? m->GetLong(RuntimeSettings::SettingsConst::ShowRateUsEach) : 0;
    const long long n = TotalLevelCompleted();
    if (at <= 0 || n < at) return false;
    if (n == at) return true;
    // With at 5 and each 10, prompts fall at 5, 15 and 25. Testing each first avoids a division by
    // zero.
    return each > 0 && (n - at) % each == 0;
}

}  // namespace Integration
