/*
 * Turns typed tracking data into named events with ordered parameters and passes them through one
 * function, Record. Record writes to the file first, if one is open, and then to the list in
 * memory, if keeping is on; with neither, the event is dropped. The file, the list and the
 * switches live in a state object of the current runtime, so runtimes do not see each other's
 * events.
 */
#include "services/Analytics.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Integration {

// Both outputs start off: keep is false and file is null until WriteTo opens one.
struct Analytics::State {
    std::vector<AnalyticsEvent> recorded;
    bool keep = false;
    std::unique_ptr<std::ofstream> file;
    std::filesystem::path filePath;
    bool fileFailed = false;
};

namespace {
Analytics::State& S() {
    return engine::Runtime::Current().State<Analytics::State>();
}

// The overloads choose the variant's type. A plain int would be ambiguous between the 64-bit and
// bool versions, which is why callers widen with std::int64_t{...} first.
AnalyticsEvent::Param P(std::string_view key, std::int64_t v) {
    return {std::string(key), AnalyticsEvent::ParamValue(v)};
}
AnalyticsEvent::Param P(std::string_view key, bool v) {
    return {std::string(key), AnalyticsEvent::ParamValue(v)};
}
// Pass text as a string or string_view. A raw char pointer would pick the bool overload, since
// pointer to bool is a built-in conversion and beats the one to string_view.
AnalyticsEvent::Param P(std::string_view key, std::string_view v) {
    return {std::string(key), AnalyticsEvent::ParamValue(std::string(v))};
}

AnalyticsEvent Event(std::string_view name, std::vector<AnalyticsEvent::Param> params) {
    return {std::string(name), std::move(params)};
}
}  // namespace

const AnalyticsEvent::ParamValue* AnalyticsEvent::Find(std::string_view key) const {
    // A linear search that returns the first match. The pointer refers into Params and dies with
    // the event or when that vector changes.
    for (const auto& p : Params)
        if (p.Key == key) return &p.Value;
    return nullptr;
}

std::string AnalyticsEvent::ToJson() const {
    // The ordered variant keeps insertion order, so "event" comes first and the parameters follow
    // as listed, for example {"event":"purchase","product_id":"x"}. A repeated key overwrites the
    // earlier value, and a parameter called "event" would replace the name.
    nlohmann::ordered_json j;
    j["event"] = Name;
    for (const auto& p : Params)
        std::visit([&](const auto& v) { j[p.Key] = v; }, p.Value);
    // Text from outside (a team name, say) must not break the line: bad UTF-8 is replaced.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const std::vector<AnalyticsEvent>& Analytics::Recorded() {
    return S().recorded;
}

void Analytics::KeepRecorded(bool keep) {
    // Turning this off stops adding but leaves what was already recorded; ClearRecorded empties
    // the list.
    S().keep = keep;
}

void Analytics::ClearRecorded() {
    S().recorded.clear();
}

bool Analytics::WriteTo(const std::filesystem::path& file, std::string* error) {
    State& s = S();
    // The old file is closed before the new one is tried, so after a failed open nothing is
    // written to either. Resetting fileFailed lets the new file give its own warning.
    s.file.reset();
    s.filePath = file;
    s.fileFailed = false;
    if (file.empty()) return true;
    // Append mode keeps the lines of earlier runs.
    auto out = std::make_unique<std::ofstream>(file, std::ios::app | std::ios::binary);
    if (!*out) {
        if (error) *error = "cannot open " + file.string() + " for writing";
        return false;
    }
    s.file = std::move(out);
    return true;
}

// The file comes before the list because the last step moves the event away; in the other order an
// empty event would be written.
void Analytics::Record(AnalyticsEvent event) {
    State& s = S();
    if (s.file) {
        *s.file << event.ToJson() << '\n';
        // Flushing per event brings a write error to light at once and leaves whole lines behind
        // if the process dies.
        s.file->flush();
        if (!*s.file && !s.fileFailed) {
            s.fileFailed = true;  // said once; the events are still kept in memory
            engine::Log::Warning("Analytics: cannot write to " + s.filePath.string());
        }
    }
    if (!s.keep) return;
    // At the limit the oldest goes first: with 10000 kept, the next event drops index 0 and the
    // size stays 10000. This shifts the whole vector and invalidates references taken from
    // Recorded().
    if (s.recorded.size() >= kKeptEvents) s.recorded.erase(s.recorded.begin());
    s.recorded.push_back(std::move(event));
}

void Analytics::TrackLevel(const TrackingLevelData& d) {
    // The parameter order here is the order in the written line. Keys are plain strings that
    // readers of the file match on, so renaming one changes the output format.
    Record(Event(
        AnalyticsEvents::LevelEnd,
        {P("level_number", std::int64_t{d.LevelNumber}), P("total_attempts", std::int64_t{d.TotalAttempts}),
         P("currency_spent", d.CurrencySpent), P("is_won", d.IsWon), P("reward_sc", std::int64_t{d.RewardSC}),
         P("position", std::int64_t{d.Position}), P("points", std::int64_t{d.Points}),
         P("time_left", d.TimeLeft),
         P("level_completed_reason",
           TrackingLevelCompletedReasonExt::CachedString(d.LevelCompletedReason))}));
}

void Analytics::TrackPopup(const TrackingPopupData& d) {
    Record(Event(AnalyticsEvents::Popup, {P("name", TrackingExt::CachedString(d.Name)),
                                          P("action", TrackingExt::CachedString(d.Action)),
                                          P("placement", TrackingExt::CachedString(d.Placement))}));
}

void Analytics::TrackLogin(const TrackingLoginData& d) {
    Record(Event(AnalyticsEvents::Login, {P("login_placement", TrackingExt::CachedString(d.LoginPlacement)),
                                          P("login_type", TrackingExt::CachedString(d.LoginType)),
                                          P("facebook_first_time", d.FacebookFirstTime)}));
}

void Analytics::TrackShare(const TrackingShareData& d) {
    Record(Event(AnalyticsEvents::Share,
                 {P("type", TrackingExt::CachedString(d.Type)), P("success", d.Success)}));
}

void Analytics::TrackAchievement(const TrackingAchievementData& d) {
    Record(Event(AnalyticsEvents::Achievement, {P("achievement_id", std::string_view(d.AchievementId)),
                                                P("achievement_name", std::string_view(d.AchievementName))}));
}

void Analytics::TrackError(TrackingErrorType type, TrackingPlacement placement) {
    Record(Event(AnalyticsEvents::Error, {P("type", TrackingExt::CachedString(type)),
                                          P("placement", TrackingExt::CachedString(placement))}));
}

void Analytics::TrackHome(TrackingHomePlacement placement, std::int64_t levelNumber) {
    Record(Event(AnalyticsEvents::Home,
                 {P("placement", TrackingExt::CachedString(placement)), P("level_number", levelNumber)}));
}

void Analytics::TrackLevelCompletedCTA(TrackingLevelCompletedCTA cta, std::int64_t levelNumber) {
    Record(
        Event(AnalyticsEvents::LevelCompletedCTA,
              {P("cta", TrackingLevelCompletedCTAExt::CachedString(cta)), P("level_number", levelNumber)}));
}

void Analytics::TrackDailyBonus(DailyBonusPlacement placement, std::int64_t reward) {
    Record(Event(AnalyticsEvents::DailyBonus,
                 {P("placement", TrackingExt::CachedString(placement)), P("reward", reward)}));
}

void Analytics::TrackPurchase(std::string_view productId) {
    Record(Event(AnalyticsEvents::Purchase, {P("product_id", productId)}));
}

}  // namespace Integration
