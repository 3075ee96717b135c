/*
 * Holds the setting names as constants, so that lookups in code and the ids in the settings data
 * use one text. A string changed here alone no longer matches its setting.
 */
#pragma once
// Names of the settings, as the settings assets and the remote-settings service know them.
namespace RuntimeSettings {

struct SettingsConst {
    static constexpr const char* RetryPrice = "retryPrice";
    static constexpr const char* RetryTimePrice = "retryTimePrice";
    // A slot name built from a number needs the leading zero: slot 3 is "DB_Slot_03".
    static constexpr const char* DB_Slot_01 = "DB_Slot_01";
    static constexpr const char* DB_Slot_02 = "DB_Slot_02";
    static constexpr const char* DB_Slot_03 = "DB_Slot_03";
    static constexpr const char* DB_Slot_04 = "DB_Slot_04";
    static constexpr const char* DB_Slot_05 = "DB_Slot_05";
    static constexpr const char* DBPeriod = "DB_Period";
    static constexpr const char* WeeklyRewardFirst = "weeklyRewardFirst";
    static constexpr const char* WeeklyRewardSecond = "weeklyRewardSecond";
    static constexpr const char* WeeklyRewardThird = "weeklyRewardThird";
    static constexpr const char* WeeklyRewardHundred = "weeklyRewardHundred";
    static constexpr const char* WeeklyRewardRest = "weeklyRewardRest";
    static constexpr const char* ReloadAdsTimer = "reload_ads_timer";
    // This string and the next differ only in the suffix "_value", so they are easy to swap.
    static constexpr const char* InterstitialLimit = "time_limit_banners";
    static constexpr const char* InterstitialTimer = "time_limit_banners_value";
    static constexpr const char* AdsSkipTimer = "ads_skip_timer";
    static constexpr const char* NoAdsReward = "noAdsReward";
    // RateUsManager reads this and the next as numbers of completed levels. Zero or less here
    // turns the prompt off; zero or less in ShowRateUsEach leaves the first prompt and drops the
    // repeats.
    static constexpr const char* ShowRateUsAt = "showRateUsAt";
    static constexpr const char* ShowRateUsEach = "showRateUsEach";
    static constexpr const char* ShareLinkAndroid = "link_share_android";
    // An alias, so callers need not name a platform.
    static constexpr const char* ShareLink = ShareLinkAndroid;
    static constexpr const char* NameSize = "name_size";
    static constexpr const char* TermsAndConditionsLink = "termsAndConditionsLink";
    // Declared; nothing reads them.
    static constexpr const char* FacebookReward = "facebookReward";
    static constexpr const char* NativeShareText = "text_native_share";
    static constexpr const char* SupportEmail = "supportEmail";
    static constexpr const char* NoAdsPriceUSD = "noAdsPriceUSD";
};

}  // namespace RuntimeSettings
