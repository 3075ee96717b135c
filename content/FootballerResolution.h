#pragma once
// Finding a player of a level by GUID. The order is fixed: attackers in list order, then defenders,
// then the keeper; the first exact (byte-wise) match wins. An empty or "unknown" GUID finds no one,
// and a player of another kind than the one asked for counts as no player, even when a player of
// the right kind with the same GUID comes later.
#include <string_view>

#include "content/LevelConfig.h"

namespace Configs {

enum class FootballerKind { None = 0, Attacker, Defender, GoalKeeper };

const char* ToString(FootballerKind kind);

struct ResolvedFootballer {
    FootballerKind Kind = FootballerKind::None;
    const FootballerData* Data = nullptr;
    int Index = -1;  // within its list; 0 for the keeper
};

ResolvedFootballer ResolveFootballer(const LevelConfig& level, std::string_view guid);
const AttackerData* ResolveAttacker(const LevelConfig& level, std::string_view guid);
const DefenderData* ResolveDefender(const LevelConfig& level, std::string_view guid);
const GoalKeeperData* ResolveGoalKeeper(const LevelConfig& level, std::string_view guid);

}  // namespace Configs
