#pragma once
// Counts completed levels towards a rate-us prompt, unless the player said not to ask again.
#include <cstdint>

namespace Integration {

class RateUsManager {
public:
    static constexpr const char* LevelPrefKey = "rateUsKey";
    static constexpr const char* DontShowPrefKey = "dontShowKey";

    // A level was completed (the profile calls it on every won level).
    static void OnLevelCompleted();
    static void OnRateClicked() {}
    static void OnRemindLaterClicked() {}
    static void OnDontShow();
    static bool DontShowSetting();
    static std::int32_t TotalLevelCompleted();
    // Whether a prompt is due now: at "showRateUsAt" completed levels, then every "showRateUsEach".
    static bool ShouldPrompt();
};

}  // namespace Integration
