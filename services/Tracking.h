/*
 * Callers fill the plain records with enumerators, then turn each enumerator into its reported
 * text through a CachedString function, where the type of the argument picks the overload. Two
 * enumerations, the button pressed after a level and the reason it ended, have converter classes
 * of their own. The records carry values only and check nothing, so whoever fills one is
 * responsible for its fields agreeing. The same number means different things in different
 * enumerations, so a value must keep its type until it has been converted.
 */
#pragma once
// The tracking vocabulary: the records that describe a finished level, a popup, a login, a share
// and an achievement, and the fixed string each enumerated value is reported under. Every string is
// a shared constant: turning a value into its string builds no text.
#include <cstdint>
#include <string>
#include <string_view>

#include "services/TrackingLevelCompletedReason.h"

namespace Integration {

// Zero is Unknown, so a value-initialised error type is still a named enumerator.
enum class TrackingErrorType : std::int32_t {
    Unknown = 0,
    NoInternet = 1,
    ServerIssue = 2,
    DisconnectedFromGame = 3
};
// Numbering starts at 1: a zero value matches no enumerator here.
enum class TrackingPlacement : std::int32_t {
    MenuScreen = 1,
    GameScreen = 2,
    DailyBonus = 3,
    UserProfile = 4,
    LoadingScreen = 5,
};
// A type of its own, although MenuScreen is also 1 in TrackingPlacement: the separate type is what
// selects a separate CachedString overload.
enum class DailyBonusPlacement : std::int32_t { MenuScreen = 1 };
// The numbers have gaps at 2 and 9, so they can't index a dense table: LevelComplete is the third
// entry but has the value 4. Give a new popup its own explicit number and leave the existing ones
// as they are.
enum class TrackingPopupName : std::int32_t {
    DailyBonus = 1,
    WeeklyComplete = 3,
    LevelComplete = 4,
    PurchaseLives = 5,
    RateUs = 6,
    TrainingReward = 7,
    ViralityReward = 8,
    Interstitial = 10,
    ContinueTime = 11,
    ContinueMiss = 12,
    Settings = 13,
    Leaderboard = 14,
};
// Values 1 and 2 agree with TrackingPlacement but 3 doesn't: it is TrainingGameScreen here and
// DailyBonus there. Casting from one to the other would therefore report the wrong screen.
enum class TrackingPopupPlacement : std::int32_t { MenuScreen = 1, GameScreen = 2, TrainingGameScreen = 3 };
// The number 4 is unassigned, and the rest run from 1 to 23. RateUs here is an action with the
// value 16, distinct from the popup RateUs, which is 6.
enum class TrackingPopupAction : std::int32_t {
    Spin = 1,
    Close = 2,
    Continue = 3,
    StorePageOpen = 5,
    Purchase = 6,
    CrossPromoClick = 7,
    Share = 8,
    Home = 9,
    PlayAgain = 10,
    InterstitialDownload = 11,
    WatchAds = 12,
    Achievements = 13,
    LogIn = 14,
    LogOut = 15,
    RateUs = 16,
    Sound = 17,
    AllTime = 18,
    Weekly = 19,
    DontShow = 20,
    Rated = 21,
    NoThanks = 22,
    RemindLater = 23,
};
// LoadingScreen is 1 here but 5 in TrackingPlacement, so the two can't be exchanged by number.
enum class TrackingLoginPlacement : std::int32_t { LoadingScreen = 1, MainMenuFBOption = 2, Settings = 3 };
// Zero is NotAuthorized, which makes a zeroed value read as no login.
enum class TrackingLoginType : std::int32_t {
    NotAuthorized = 0,
    PlayGames = 1,
    GameCenter = 2,
    Facebook = 3,
    Editor = 4
};
enum class TrackingHomePlacement : std::int32_t { InLevel = 1, OnCompletePopup = 2 };
enum class TrackingShareType : std::int32_t { Native = 1, Facebook = 2 };
enum class TrackingLevelCompletedCTA : std::int32_t { Unknown = 0, Home = 1, Retry = 2, NextLevel = 3 };

// The defaults are neutral except for LevelCompletedReason, which starts as Won while IsWon starts
// false. The two fields are independent, so code that fills the record must set both.
struct TrackingLevelData {
    std::int32_t LevelNumber = 0;
    std::int32_t TotalAttempts = 0;
    std::int64_t CurrencySpent = 0;
    bool IsWon = false;
    std::int32_t RewardSC = 0;
    std::int32_t Position = 0;
    std::int32_t Points = 0;
    std::int64_t TimeLeft = 0;
    TrackingLevelCompletedReason LevelCompletedReason = TrackingLevelCompletedReason::Won;
};

// The empty braces set all three fields to zero, and none of their enumerations has an enumerator
// for zero. Fill in every field before converting the record to text.
struct TrackingPopupData {
    TrackingPopupName Name{};
    TrackingPopupAction Action{};
    TrackingPopupPlacement Placement{};
};

// LoginPlacement starts at zero, which names no placement and must be set. LoginType already
// starts at a real value, NotAuthorized.
struct TrackingLoginData {
    TrackingLoginPlacement LoginPlacement{};
    TrackingLoginType LoginType = TrackingLoginType::NotAuthorized;
    bool FacebookFirstTime = false;
};

// Type starts at zero, which is neither Native nor Facebook, so it has to be set even for a share
// that failed.
struct TrackingShareData {
    TrackingShareType Type{};
    bool Success = false;
};

// These strings are owned copies, unlike the views used for the fixed texts, so the record may
// outlive the text it was filled from.
struct TrackingAchievementData {
    std::string AchievementId;
    std::string AchievementName;
};

// The constants view string literals, which live as long as the program, so a view of one can be
// kept without copying. Being static constexpr members they are implicitly inline, and the header
// can be included from many source files without duplicate definitions.
class TrackingExt {
public:
    static constexpr std::string_view Unknown = "unknown";
    static constexpr std::string_view NoInternet = "no_internet";
    static constexpr std::string_view ServerIssue = "server_issue";
    static constexpr std::string_view DisconnectedFromGame = "disconnected_from_game";
    static constexpr std::string_view MenuScreen = "menu_screen";
    static constexpr std::string_view GameScreen = "game_screen";
    static constexpr std::string_view DailyBonus = "daily_bonus";
    static constexpr std::string_view UserProfile = "user_profile";
    static constexpr std::string_view LoadingScreen = "loading_screen";
    // The reported text isn't always the constant's name in lower case: this one adds "league",
    // and Interstitial below adds "banner". Don't generate the texts from the names.
    static constexpr std::string_view WeeklyComplete = "weekly_league_complete";
    static constexpr std::string_view LevelComplete = "level_complete";
    static constexpr std::string_view PurchaseLives = "purchase_lives";
    static constexpr std::string_view RateUs = "rate_us";
    static constexpr std::string_view TrainingReward = "training_reward";
    static constexpr std::string_view ViralityReward = "virality_reward";
    static constexpr std::string_view Interstitial = "interstitial_banner";
    static constexpr std::string_view ContinueTime = "continue_time";
    static constexpr std::string_view ContinueMiss = "continue_miss";
    static constexpr std::string_view Settings = "settings";
    static constexpr std::string_view Leaderboard = "leaderboard";
    static constexpr std::string_view TrainingGameScreen = "training_game_screen";
    static constexpr std::string_view Spin = "spin";
    static constexpr std::string_view Close = "close";
    static constexpr std::string_view Continue = "continue";
    static constexpr std::string_view StorePageOpen = "store_page_open";
    static constexpr std::string_view Purchase = "purchase";
    static constexpr std::string_view CrossPromoClick = "cross_promo_click";
    static constexpr std::string_view Share = "share";
    static constexpr std::string_view Home = "home";
    static constexpr std::string_view WatchAds = "watch_ads";
    static constexpr std::string_view Achievements = "achievements";
    static constexpr std::string_view LogIn = "log_in";
    static constexpr std::string_view LogOut = "log_out";
    // The text equals that of RateUs above. It needs a second name because a class can't declare
    // two members called RateUs.
    static constexpr std::string_view RateUsAction = "rate_us";
    static constexpr std::string_view Sound = "sound";
    static constexpr std::string_view AllTime = "all_time";
    static constexpr std::string_view Weekly = "weekly";
    static constexpr std::string_view Rated = "rated";
    static constexpr std::string_view NoThanks = "no_thanks";
    static constexpr std::string_view RemindLater = "remind_later";
    static constexpr std::string_view MainMenuFBOption = "menu_fb_option";
    static constexpr std::string_view PlayGames = "play_games";
    static constexpr std::string_view GameCenter = "game_center";
    // This text differs from FacebookShare below, which is "facebook". Exchanging the two would
    // change what is reported.
    static constexpr std::string_view Facebook = "fb_connected";
    static constexpr std::string_view Editor = "editor_device";
    static constexpr std::string_view NotAuthorized = "not_authorized";
    static constexpr std::string_view InLevel = "in_level";
    // One letter longer than LevelComplete's "level_complete"; the two are separate reported
    // values.
    static constexpr std::string_view OnCompletePopup = "level_completed";
    static constexpr std::string_view Native = "native";
    static constexpr std::string_view FacebookShare = "facebook";
    static constexpr std::string_view Male = "male";
    static constexpr std::string_view Female = "female";

    // Scoped enumerations don't convert implicitly, so a bare integer matches none of these
    // overloads and fails to compile. A new enumeration needs an overload of its own.
    static std::string_view CachedString(TrackingErrorType value);
    static std::string_view CachedString(TrackingPlacement value);
    static std::string_view CachedString(DailyBonusPlacement value);
    static std::string_view CachedString(TrackingPopupName value);
    static std::string_view CachedString(TrackingPopupPlacement value);
    static std::string_view CachedString(TrackingPopupAction value);
    static std::string_view CachedString(TrackingLoginPlacement value);
    static std::string_view CachedString(TrackingLoginType value);
    static std::string_view CachedString(TrackingHomePlacement value);
    static std::string_view CachedString(TrackingShareType value);
    // There are only two results, true for male and false for female. A caller that doesn't know
    // the gender has to handle that before calling.
    static std::string_view ToGender(bool genderValue) { return genderValue ? Male : Female; }
};

// Kept apart from TrackingExt, so the texts for one button can differ by context. Retry is
// reported as "play_again", not under its own name.
class TrackingLevelCompletedCTAExt {
public:
    static constexpr std::string_view Home = "home";
    static constexpr std::string_view Retry = "play_again";
    static constexpr std::string_view NextLevel = "next_level";
    static std::string_view CachedString(TrackingLevelCompletedCTA cta);
};

// The enumeration it converts is declared in a small header of its own, so code that only passes a
// reason along needn't include this vocabulary.
class TrackingLevelCompletedReasonExt {
public:
    static constexpr std::string_view Won = "won";
    static constexpr std::string_view MissedPass =
        "missed_pass_";  // the trailing underscore is the reported text
    static constexpr std::string_view MissedScore = "missed_score";
    static constexpr std::string_view OutOfTime = "out_of_time";
    static std::string_view CachedString(TrackingLevelCompletedReason reason);
};

}  // namespace Integration
