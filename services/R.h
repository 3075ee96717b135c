#pragma once

namespace RuntimeSettings {

// Locale keys used by the services.
struct R {
    static constexpr const char* NonLoggedInLeaderboardAndroid = "nonLoggedInLeaderboard_android";
    static constexpr const char* NonLoggedInLeaderboardIOS = "nonLoggedInLeaderboard_ios";
    static constexpr const char* AgeVerificationMessage = "ageVerificationMessage";
};

}  // namespace RuntimeSettings
