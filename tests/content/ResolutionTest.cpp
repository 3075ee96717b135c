// Finding players by GUID: attackers, then defenders, then the keeper; first exact match; a player
// of the wrong kind is no player.
#include <gtest/gtest.h>

#include "content/FootballerResolution.h"

namespace {

using namespace Configs;

AttackerData Attacker(const char* guid) {
    AttackerData a;
    a.FootballerInfo.GUID = guid;
    return a;
}
DefenderData Defender(const char* guid) {
    DefenderData d;
    d.FootballerInfo.GUID = guid;
    return d;
}

LevelConfig Level() {
    LevelConfig level;
    level.Attackers = {Attacker("a1"), Attacker("twin"), Attacker("a1")};
    level.Defenders = {Defender("d1"), Defender("twin"), Defender("both")};
    GoalKeeperData keeper;
    keeper.FootballerInfo.GUID = "both";
    level.GoalKeeper = keeper;
    return level;
}

TEST(GuidResolution, SearchesAttackersThenDefendersThenTheKeeper) {
    const LevelConfig level = Level();
    struct Case {
        const char* guid;
        FootballerKind kind;
        const FootballerData* data;
    } cases[] = {
        {"a1", FootballerKind::Attacker, &level.Attackers[0]},    // the first of two attackers
        {"twin", FootballerKind::Attacker, &level.Attackers[1]},  // an attacker before a defender
        {"d1", FootballerKind::Defender, &level.Defenders[0]},
        {"both", FootballerKind::Defender, &level.Defenders[2]},  // a defender before the keeper
        {"A1", FootballerKind::None, nullptr},                    // exact, case and all
        {"a", FootballerKind::None, nullptr},
        {"", FootballerKind::None, nullptr},
        {"unknown", FootballerKind::None, nullptr},
    };
    for (const Case& c : cases) {
        ResolvedFootballer r = ResolveFootballer(level, c.guid);
        EXPECT_EQ(r.Kind, c.kind) << c.guid;
        EXPECT_EQ(r.Data, c.data) << c.guid;
    }
}

TEST(GuidResolution, APlayerOfTheWrongKindCountsAsNone) {
    LevelConfig level = Level();
    EXPECT_EQ(ResolveAttacker(level, "d1"), nullptr);
    // "twin" is an attacker first, so asking for the defender of that name finds no one.
    EXPECT_EQ(ResolveDefender(level, "twin"), nullptr);
    EXPECT_EQ(ResolveGoalKeeper(level, "both"), nullptr);
    level.Defenders.pop_back();
    EXPECT_EQ(ResolveGoalKeeper(level, "both"), &*level.GoalKeeper);
    EXPECT_EQ(ResolveDefender(level, "d1"), &level.Defenders[0]);
}

TEST(GuidResolution, NoKeeperNoMatch) {
    LevelConfig level = Level();
    level.GoalKeeper.reset();
    level.Defenders.clear();
    EXPECT_EQ(ResolveFootballer(level, "both").Kind, FootballerKind::None);
}

}  // namespace
