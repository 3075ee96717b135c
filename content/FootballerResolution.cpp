/*
 * Finds a level's player by GUID. ResolveFootballer makes the only search and returns kind, record
 * and index together. The three typed functions run that same search and then keep or drop its
 * result by kind, so they never search one list on their own.
 */
#include "content/FootballerResolution.h"

namespace Configs {

const char* ToString(FootballerKind kind) {
    switch (kind) {
        case FootballerKind::Attacker:
            return "attacker";
        case FootballerKind::Defender:
            return "defender";
        case FootballerKind::GoalKeeper:
            return "goal keeper";
        case FootballerKind::None:
            break;
    }
    return "no player";
}

// Data points into the level itself, so a result is good only while the level lives and its lists
// stay unchanged.
ResolvedFootballer ResolveFootballer(const LevelConfig& level, std::string_view guid) {
    // Tested first because a stored record may itself carry an empty GUID, which an empty argument
    // would otherwise match.
    if (Footballers::IsMissingGuid(guid)) return {};
    for (std::size_t i = 0; i < level.Attackers.size(); ++i)
        if (level.Attackers[i].FootballerInfo.GUID == guid)
            return {FootballerKind::Attacker, &level.Attackers[i], static_cast<int>(i)};
    for (std::size_t i = 0; i < level.Defenders.size(); ++i)
        if (level.Defenders[i].FootballerInfo.GUID == guid)
            return {FootballerKind::Defender, &level.Defenders[i], static_cast<int>(i)};
    if (level.GoalKeeper && level.GoalKeeper->FootballerInfo.GUID == guid)
        return {FootballerKind::GoalKeeper, &*level.GoalKeeper, 0};
    return {};
}

const AttackerData* ResolveAttacker(const LevelConfig& level, std::string_view guid) {
    ResolvedFootballer r = ResolveFootballer(level, guid);
    // Data has the base type; the kind check is what makes this downcast valid.
    return r.Kind == FootballerKind::Attacker ? static_cast<const AttackerData*>(r.Data) : nullptr;
}

const DefenderData* ResolveDefender(const LevelConfig& level, std::string_view guid) {
    ResolvedFootballer r = ResolveFootballer(level, guid);
    return r.Kind == FootballerKind::Defender ? static_cast<const DefenderData*>(r.Data) : nullptr;
}

const GoalKeeperData* ResolveGoalKeeper(const LevelConfig& level, std::string_view guid) {
    ResolvedFootballer r = ResolveFootballer(level, guid);
    return r.Kind == FootballerKind::GoalKeeper ? static_cast<const GoalKeeperData*>(r.Data) : nullptr;
}

}  // namespace Configs
