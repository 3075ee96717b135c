#pragma once
// The table linking the game's achievement ids to the platform's ids and step counts.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace PlayerControl::Achievements {

struct AchievementMap {
    std::string Id;             // the game's id
    std::string AndroidId;      // the platform's id
    int32_t NumberOfSteps = 1;  // more than 1: incremental
};

class AchievementMapping {
public:
    AchievementMapping() = default;
    explicit AchievementMapping(std::vector<AchievementMap> achievements)
        : _achievements(std::move(achievements)) {}

    // (Re)builds the lookup; a later map with the same Id replaces the earlier.
    void Init();
    // The platform id, or `id` itself when unmapped.
    const std::string& GetId(const std::string& id) const;
    // 0 when unmapped.
    int32_t GetNumberOfSteps(const std::string& id) const;

    // Maps with more than one step, in the order their ids first appear.
    std::vector<AchievementMap> IncrementalAchivements;
    const std::vector<AchievementMap>& Achievements() const { return _achievements; }
    bool Initialized() const { return _initialized; }

    // The authored table of the game's twenty achievements.
    static std::shared_ptr<AchievementMapping> Default();

private:
    std::vector<AchievementMap> _achievements;
    std::unordered_map<std::string, AchievementMap> _lookup;
    bool _initialized = false;
};

}  // namespace PlayerControl::Achievements
