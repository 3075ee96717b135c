#pragma once
// Turns the game's achievement events into platform reports: maps the ids, counts the steps of
// incremental achievements in the profile, and drops what is already complete. Nothing is reported
// while the player is not logged in to the platform.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "framework/Signal.h"
#include "profile/AchievementMapping.h"
#include "profile/GameServices.h"

namespace PlayerControl::Achievements {

class AchievementReporter : public engine::Component {
public:
    static constexpr float RefetchDelay = 5.0f;

    static SignalsFramework::Signal<>& ReportSuccess();
    static SignalsFramework::Signal<>& ReportFailed();
    // Requests from the processor: complete an achievement, or add steps to one (game ids).
    static SignalsFramework::Signal<std::string>& AchievementComplete();
    static SignalsFramework::Signal<std::string, int>& AchievementIncremented();

    static AchievementReporter* Instance();
    // The reporter's table, or the authored default when there is no reporter.
    static AchievementMapping& Mapping();
    static bool IsLoggedIn();

    // The table; the scene may set another before Init.
    void SetMapping(std::shared_ptr<AchievementMapping> mapping);

    // Boot step.
    void Init();
    void FetchAchievements();
    void ReportAchievement(const std::string& globalId, double completionPercentage);
    void ReportIncrementalAchievement(const std::string& globalId, int additionalStep);

    const std::unordered_set<std::string>& LocalCompleted() const { return _localCompleted; }
    const std::unordered_map<std::string, PlatformAchievement>& LoadedAchievements() const {
        return _achievements;
    }

    void Update() override;

    struct State;

private:
    bool CompletedAlready(const std::string& platformId) const;

    std::shared_ptr<AchievementMapping> _achievementMapping = AchievementMapping::Default();
    SignalsFramework::Signal<> _achievementFetchingFailed;
    std::unordered_map<std::string, PlatformAchievement> _achievements;
    std::unordered_set<std::string> _localCompleted;
    std::vector<float> _refetchWaits;
    bool _initialized = false;
};

}  // namespace PlayerControl::Achievements
