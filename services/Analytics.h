#pragma once
// Where tracking events go: they are kept in this runtime when asked (tests read them) and, in a
// development build asked to, written one JSON object a line to a file. Nothing is ever sent.
//
// The match and the profile raise their own events; the interface calls the Track functions from
// its popups and buttons (TrackPopup for a popup's action, TrackShare, TrackHome, ...).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "services/Tracking.h"

namespace Integration {

struct AnalyticsEvent {
    using ParamValue = std::variant<std::int64_t, bool, std::string>;
    struct Param {
        std::string Key;
        ParamValue Value;
    };
    std::string Name;
    std::vector<Param> Params;

    // The parameter of that key, or null.
    const ParamValue* Find(std::string_view key) const;
    std::string ToJson() const;  // one line
};

// Event names.
namespace AnalyticsEvents {
inline constexpr std::string_view LevelEnd = "level_end";
inline constexpr std::string_view Popup = "popup";
inline constexpr std::string_view Login = "login";
inline constexpr std::string_view Share = "share";
inline constexpr std::string_view Achievement = "achievement";
inline constexpr std::string_view Error = "error";
inline constexpr std::string_view Home = "home";
inline constexpr std::string_view LevelCompletedCTA = "level_completed_cta";
inline constexpr std::string_view DailyBonus = "daily_bonus";
inline constexpr std::string_view Purchase = "purchase";
}  // namespace AnalyticsEvents

class Analytics {
public:
    // Keeps the events of this runtime from now on (tests read them), the most recent kKeptEvents.
    // Off unless asked, so a long session holds none.
    static constexpr std::size_t kKeptEvents = 10000;
    static void KeepRecorded(bool keep = true);
    static const std::vector<AnalyticsEvent>& Recorded();
    static void ClearRecorded();
    // Also appends every later event to this file; an empty path stops writing. False with the reason.
    static bool WriteTo(const std::filesystem::path& file, std::string* error = nullptr);

    static void Record(AnalyticsEvent event);

    static void TrackLevel(const TrackingLevelData& data);
    static void TrackPopup(const TrackingPopupData& data);
    static void TrackLogin(const TrackingLoginData& data);
    static void TrackShare(const TrackingShareData& data);
    static void TrackAchievement(const TrackingAchievementData& data);
    static void TrackError(TrackingErrorType type, TrackingPlacement placement);
    static void TrackHome(TrackingHomePlacement placement, std::int64_t levelNumber);
    static void TrackLevelCompletedCTA(TrackingLevelCompletedCTA cta, std::int64_t levelNumber);
    static void TrackDailyBonus(DailyBonusPlacement placement, std::int64_t reward);
    // A purchase this run asked for (a store's own replay is not tracked).
    static void TrackPurchase(std::string_view productId);

    struct State;
};

}  // namespace Integration
