/*
 * Translates the game's achievement ids into platform ids and step counts. Init has to run before
 * the lookups, since it turns the authored list into the table they search; until then GetId
 * returns its argument and GetNumberOfSteps gives 0. Default only builds the list, so its caller
 * still has to call Init.
 */
#include "profile/AchievementMapping.h"

#include "services/AConst.h"

namespace PlayerControl::Achievements {

void AchievementMapping::Init() {
    _lookup.clear();
    // The hash map keeps no order, so first appearances are recorded here for the incremental
    // list.
    std::vector<std::string> order;
    for (const AchievementMap& m : _achievements) {
        auto [it, added] = _lookup.insert_or_assign(m.Id, m);
        if (added) order.push_back(m.Id);
    }
    IncrementalAchivements.clear();
    for (const std::string& id : order) {
        // Read back from the lookup, so a duplicated id yields its last entry at the position of
        // its first.
        const AchievementMap& m = _lookup.at(id);
        if (m.NumberOfSteps > 1) IncrementalAchivements.push_back(m);
    }
    _initialized = true;
}

const std::string& AchievementMapping::GetId(const std::string& id) const {
    auto it = _lookup.find(id);
    // An unmapped id comes back as a reference to the argument, so the caller's string must
    // outlive the result.
    return it == _lookup.end() ? id : it->second.AndroidId;
}

int32_t AchievementMapping::GetNumberOfSteps(const std::string& id) const {
    auto it = _lookup.find(id);
    return it == _lookup.end() ? 0 : it->second.NumberOfSteps;
}

std::shared_ptr<AchievementMapping> AchievementMapping::Default() {
    using A = RuntimeSettings::AConst;
    // Platform ids are placeholders until the game is registered with the platform.
    auto map = [](const char* id, int32_t steps) {
        return AchievementMap{id, std::string("achievement_") + id, steps};
    };
    return std::make_shared<AchievementMapping>(std::vector<AchievementMap>{
        map(A::Welcome, 1),
        map(A::Level5, 1),
        map(A::Level20, 1),
        map(A::Level40, 1),
        map(A::Level60, 1),
        map(A::Level80, 1),
        map(A::Level100, 1),
        map(A::Stars45, 45),
        map(A::Stars125, 125),
        map(A::Stars240, 240),
        map(A::Stars340, 340),
        map(A::Stars425, 425),
        map(A::Top1, 1),
        map(A::Top1000, 1),
        map(A::Investments, 1),
        map(A::ExtraChance, 1),
        map(A::ExtraChanceMaster, 10),
        map(A::Fortune, 25),
        map(A::ExtraTime, 1),
        map(A::ExtraTimeMaster, 10),
    });
}

}  // namespace PlayerControl::Achievements
