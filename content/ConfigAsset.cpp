/*
 * Ties each config kind to its class name and family through one table, which the conversions
 * between kinds, names and families search from the top. The table is small and constant, so a
 * linear scan serves for both directions.
 */
#include "content/ConfigAsset.h"

#include <array>
#include <utility>

namespace Configs {
namespace {

struct KindRow {
    ConfigKind kind;
    const char* name;
    ConfigFamily family;
};

// Builds the enum value and the text from the same token, so a name in the table cannot differ
// from its enumerator.
#define PD_ROW(Class, Family)                           \
    KindRow {                                           \
        ConfigKind::Class, #Class, ConfigFamily::Family \
    }
// Each kind except Undefined has one row. A new kind needs a row here too: without it ToString
// gives "Undefined", FamilyOf gives Undefined and ConfigKindFromName does not know the name.
constexpr std::array kKinds = {
    PD_ROW(PassingAttackerNonMovingConfig, PassingAttacker),
    PD_ROW(PassingAttackerRotatingConfig, PassingAttacker),
    PD_ROW(ReceivingAttackerNonMovingConfig, ReceivingAttacker),
    PD_ROW(ReceivingAttackerRotatingConfig, ReceivingAttacker),
    PD_ROW(ReceivingAttackerUnevenRotatingConfig, ReceivingAttacker),
    PD_ROW(ReceivingAttackerFlipRotatingConfig, ReceivingAttacker),
    PD_ROW(ReceivingAttackerDisappearRotatingConfig, ReceivingAttacker),
    PD_ROW(ReceivingAttackerSwapRotatingConfig, ReceivingAttacker),
    PD_ROW(ReceivingAttackerResizeRotatingConfig, ReceivingAttacker),
    PD_ROW(GoalShooterNonMovingConfig, GoalShooter),
    PD_ROW(GoalShooterRotatingConfig, GoalShooter),
    PD_ROW(DefenderMoveByPathConfig, Defender),
    PD_ROW(DefenderMoveToAttackerConfig, Defender),
    PD_ROW(DefenderPenaltyMovingConfig, Defender),
    PD_ROW(GoalKeeperMovingConfig, GoalKeeper),
    PD_ROW(GoalKeeperNonMovingConfig, GoalKeeper),
    PD_ROW(GoalKeeperPenaltyMovingConfig, GoalKeeper),
    PD_ROW(BallConfig, Ball),
    PD_ROW(CameraConfig, Camera),
};
#undef PD_ROW

const KindRow* Find(ConfigKind kind) {
    for (const KindRow& row : kKinds)
        if (row.kind == kind) return &row;
    return nullptr;
}

}  // namespace

const char* ToString(ConfigKind kind) {
    const KindRow* row = Find(kind);
    return row ? row->name : "Undefined";
}

// There is no default case, so a compiler can warn about a family left out. The return after the
// switch also catches values outside the enum.
const char* ToString(ConfigFamily family) {
    switch (family) {
        case ConfigFamily::PassingAttacker:
            return "passing attacker config";
        case ConfigFamily::ReceivingAttacker:
            return "receiving attacker config";
        case ConfigFamily::GoalShooter:
            return "goal shooter config";
        case ConfigFamily::Defender:
            return "defender config";
        case ConfigFamily::GoalKeeper:
            return "goal keeper config";
        case ConfigFamily::Ball:
            return "ball config";
        case ConfigFamily::Camera:
            return "camera config";
        case ConfigFamily::Undefined:
            break;
    }
    return "unknown config";
}

ConfigFamily FamilyOf(ConfigKind kind) {
    const KindRow* row = Find(kind);
    return row ? row->family : ConfigFamily::Undefined;
}

// The match is exact and case-sensitive: "BallConfig" gives ConfigKind::BallConfig, "ballconfig"
// gives nothing. "Undefined" gives nothing either, as it has no row.
std::optional<ConfigKind> ConfigKindFromName(std::string_view className) {
    for (const KindRow& row : kKinds)
        if (className == row.name) return row.kind;
    return std::nullopt;
}

}  // namespace Configs
