/*
 * Turns tracking enum values into string constants, with one CachedString overload for each enum,
 * so the argument's type picks the table. Nothing is computed or stored between calls. What an
 * unlisted value gives depends on the overload: most return Unknown, the login type returns
 * NotAuthorized, and the home placement, level CTA and level reason return an empty view. As each
 * switch has a default, an enumerator added without a case silently takes that fallback.
 */
#include "services/Tracking.h"

namespace Integration {

using T = TrackingExt;

std::string_view TrackingExt::CachedString(TrackingErrorType value) {
    switch (value) {
        case TrackingErrorType::NoInternet:
            return T::NoInternet;
        case TrackingErrorType::ServerIssue:
            return T::ServerIssue;
        case TrackingErrorType::DisconnectedFromGame:
            return T::DisconnectedFromGame;
        default:
            return T::Unknown;
    }
}

std::string_view TrackingExt::CachedString(TrackingPlacement value) {
    switch (value) {
        case TrackingPlacement::MenuScreen:
            return T::MenuScreen;
        case TrackingPlacement::GameScreen:
            return T::GameScreen;
        case TrackingPlacement::DailyBonus:
            return T::DailyBonus;
        case TrackingPlacement::UserProfile:
            return T::UserProfile;
        case TrackingPlacement::LoadingScreen:
            return T::LoadingScreen;
        default:
            return T::Unknown;
    }
}

// Gives the same constant as TrackingPlacement::MenuScreen, so the string alone does not tell
// which of the two enums it came from.
std::string_view TrackingExt::CachedString(DailyBonusPlacement value) {
    return value == DailyBonusPlacement::MenuScreen ? T::MenuScreen : T::Unknown;
}

std::string_view TrackingExt::CachedString(TrackingPopupName value) {
    switch (value) {
        // Shares its constant with TrackingPlacement::DailyBonus: changing that text changes the
        // popup name and the placement together.
        case TrackingPopupName::DailyBonus:
            return T::DailyBonus;
        case TrackingPopupName::WeeklyComplete:
            return T::WeeklyComplete;
        case TrackingPopupName::LevelComplete:
            return T::LevelComplete;
        case TrackingPopupName::PurchaseLives:
            return T::PurchaseLives;
        case TrackingPopupName::RateUs:
            return T::RateUs;
        case TrackingPopupName::TrainingReward:
            return T::TrainingReward;
        case TrackingPopupName::ViralityReward:
            return T::ViralityReward;
        case TrackingPopupName::Interstitial:
            return T::Interstitial;
        case TrackingPopupName::ContinueTime:
            return T::ContinueTime;
        case TrackingPopupName::ContinueMiss:
            return T::ContinueMiss;
        case TrackingPopupName::Settings:
            return T::Settings;
        case TrackingPopupName::Leaderboard:
            return T::Leaderboard;
        default:
            return T::Unknown;
    }
}

// MenuScreen and GameScreen come out as the same strings as for TrackingPlacement; only the
// training screen has a constant used by this overload alone.
std::string_view TrackingExt::CachedString(TrackingPopupPlacement value) {
    switch (value) {
        case TrackingPopupPlacement::MenuScreen:
            return T::MenuScreen;
        case TrackingPopupPlacement::GameScreen:
            return T::GameScreen;
        case TrackingPopupPlacement::TrainingGameScreen:
            return T::TrainingGameScreen;
        default:
            return T::Unknown;
    }
}

std::string_view TrackingExt::CachedString(TrackingPopupAction value) {
    using A = TrackingPopupAction;
    switch (value) {
        case A::Spin:
            return T::Spin;
        case A::Close:
            return T::Close;
        case A::Continue:
            return T::Continue;
        case A::StorePageOpen:
            return T::StorePageOpen;
        case A::Purchase:
            return T::Purchase;
        case A::CrossPromoClick:
            return T::CrossPromoClick;
        case A::Share:
            return T::Share;
        case A::Home:
            return T::Home;
        case A::WatchAds:
            return T::WatchAds;
        case A::Achievements:
            return T::Achievements;
        case A::LogIn:
            return T::LogIn;
        case A::LogOut:
            return T::LogOut;
        // T::RateUs is what the popup name overload returns; the action takes a constant of its
        // own, so the two texts can be set apart.
        case A::RateUs:
            return T::RateUsAction;
        case A::Sound:
            return T::Sound;
        case A::AllTime:
            return T::AllTime;
        case A::Weekly:
            return T::Weekly;
        case A::Rated:
            return T::Rated;
        case A::NoThanks:
            return T::NoThanks;
        case A::RemindLater:
            return T::RemindLater;
        default:
            return T::Unknown;  // PlayAgain, InterstitialDownload and DontShow have no string
    }
}

std::string_view TrackingExt::CachedString(TrackingLoginPlacement value) {
    switch (value) {
        case TrackingLoginPlacement::LoadingScreen:
            return T::LoadingScreen;
        case TrackingLoginPlacement::MainMenuFBOption:
            return T::MainMenuFBOption;
        case TrackingLoginPlacement::Settings:
            return T::Settings;
        default:
            return T::Unknown;
    }
}

std::string_view TrackingExt::CachedString(TrackingLoginType value) {
    switch (value) {
        case TrackingLoginType::PlayGames:
            return T::PlayGames;
        case TrackingLoginType::GameCenter:
            return T::GameCenter;
        case TrackingLoginType::Facebook:
            return T::Facebook;
        case TrackingLoginType::Editor:
            return T::Editor;
        // The fallback is NotAuthorized, not Unknown, so compare with that constant to catch
        // unlisted login types.
        default:
            return T::NotAuthorized;
    }
}

std::string_view TrackingExt::CachedString(TrackingHomePlacement value) {
    switch (value) {
        case TrackingHomePlacement::InLevel:
            return T::InLevel;
        case TrackingHomePlacement::OnCompletePopup:
            return T::OnCompletePopup;
        default:
            // A view made this way has size 0 and a null data pointer, so callers must go by its
            // size and not treat data() as a C string.
            return {};
    }
}

std::string_view TrackingExt::CachedString(TrackingShareType value) {
    switch (value) {
        case TrackingShareType::Native:
            return T::Native;
        // Facebook has two constants: this one for sharing and T::Facebook for the login type, so
        // an edit to one leaves the other as it is.
        case TrackingShareType::Facebook:
            return T::FacebookShare;
        default:
            return T::Unknown;
    }
}

std::string_view TrackingLevelCompletedCTAExt::CachedString(TrackingLevelCompletedCTA cta) {
    // The names returned below carry no T::, so they are looked up in the scope of this class;
    // T::Home, used for the popup action, is named separately.
    switch (cta) {
        case TrackingLevelCompletedCTA::Home:
            return Home;
        case TrackingLevelCompletedCTA::Retry:
            return Retry;
        case TrackingLevelCompletedCTA::NextLevel:
            return NextLevel;
        default:
            return {};
    }
}

std::string_view TrackingLevelCompletedReasonExt::CachedString(TrackingLevelCompletedReason reason) {
    switch (reason) {
        case TrackingLevelCompletedReason::Won:
            return Won;
        case TrackingLevelCompletedReason::MissedPass:
            return MissedPass;
        case TrackingLevelCompletedReason::MissedScore:
            return MissedScore;
        case TrackingLevelCompletedReason::OutOfTime:
            return OutOfTime;
        // Unlike most overloads of TrackingExt, an unlisted reason gives no text at all, so a
        // caller can detect it with empty().
        default:
            return {};
    }
}

}  // namespace Integration
