/*
 * Gives each stored value one shared key string, so that the code that writes it and the code that
 * reads it meet on the same text. The string identifies the value, not the constant's name:
 * changing a string would leave data saved under the old one unreachable. The two often differ, as
 * with TotalPoints and "Points", so take the string from the constant and do not derive it from
 * the name.
 */
#pragma once
// Names of the profile keys (and a few other stored names) used across the game.
#include <filesystem>

namespace RuntimeSettings {

struct PropConst {
    static constexpr const char* SoftCurrency = "SoftCurrency";
    static constexpr const char* TotalPoints = "Points";
    static constexpr const char* TotalPointsWeekly = "PointsWeekly";
    static constexpr const char* TotalStars = "Stars";
    static constexpr const char* CurrentLevel = "CurrentLevel";
    static constexpr const char* TeamName = "TeamName";
    static constexpr const char* FBLinked = "fb_linked";
    static constexpr const char* MuteSound = "MuteSound";
    static constexpr const char* BirthdayTimestamp = "BirthdayDate";
    static constexpr const char* CurrentWeek = "currentWeeklyIndex";
    static constexpr const char* LastWeeklyPosition = "lastWeeklyPosition";
    static constexpr const char* TutorialCompleted = "TutorialCompleted";
    static constexpr const char* Gender = "Gender";
    static constexpr const char* IsTestUser = "is_test_user";
    static constexpr const char* IsFraudUser = "is_fraud_user";
    static constexpr const char* GamesCount = "count_games";
    static constexpr const char* GamesWon = "games_won";
    // The string has no counterpart to "Longest", so it is easily taken for a current streak; the
    // same holds for the next key.
    static constexpr const char* LongestWonStreak = "games_won_streak";
    static constexpr const char* LongestLostStreak = "games_lost_streak";
    static constexpr const char* NoAds = "noAds";
    static constexpr const char* DeepLink = "deepLink";
    static constexpr const char* ExtraChanceUsed = "ExtraChanceUsed";
    static constexpr const char* ExtraTimeUsed = "ExtraTimeUsed";
    static constexpr const char* InvestmentUsed = "InvestmentUsed";
    static constexpr const char* FirstPaymentPerformed = "firstPaymentPeformed";

    static constexpr const char* IsAdult = "isAdult";
    static constexpr const char* AgeRestriction = "age_restriction";
    static constexpr const char* GameConfigVersion = "gameconfig_version";
    static constexpr const char* GameConfigShortCodeAnroid = "gameconfig_android";
    // The same text as the short code but a separate constant, because GameConfigLocalFilePath
    // joins this one to a folder as a file name, with no extension added.
    static constexpr const char* GameConfigStreamingAssetsNameAndroid = "gameconfig_android";
    static constexpr const char* GameConfigShortCodeIOS = "gameconfig_ios";
    static constexpr const char* GameConfigStreamingAssetsNameIOS = "gameconfig_ios";

    // Gives the Android code on every platform, and GameConfigLocalFilePath uses the Android name
    // in the same way; keep the two in step.
    static const char* GameConfigShortCode() { return GameConfigShortCodeAnroid; }
    // The shipped assets folder joined with the configuration's name.
    static std::filesystem::path GameConfigLocalFilePath();
};

}  // namespace RuntimeSettings
