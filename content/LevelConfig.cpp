/*
 * Finds the first thing a stored level lacks and turns that result into a phrase for messages.
 * Presence is tested before the stages' own validity, so a level with several gaps reports only
 * the earliest in that order.
 */
#include "content/LevelConfig.h"

namespace Configs {

LevelConfig::ValidityCheck LevelConfig::FirstFailedCheck() const {
    if (!Field.IsValid()) return ValidityCheck::PatternName;
    if (Attackers.empty()) return ValidityCheck::Attackers;
    if (GameFlowStagesData.empty()) return ValidityCheck::PassingStages;
    // Must come before the shot stage's own check, which dereferences this optional.
    if (!ShotOnGoalStageData) return ValidityCheck::ShotOnGoalStage;
    // The result does not say which passing stage failed.
    for (const GameFlowStageData& stage : GameFlowStagesData)
        if (!stage.IsValid()) return ValidityCheck::PassingStageValid;
    if (!ShotOnGoalStageData->IsValid()) return ValidityCheck::ShotOnGoalStageValid;
    return ValidityCheck::Passed;
}

const char* ToString(LevelConfig::ValidityCheck check) {
    using C = LevelConfig::ValidityCheck;
    switch (check) {
        case C::Passed:
            return "valid";
        case C::PatternName:
            return "the field has no pattern name";
        case C::Attackers:
            return "the level has no attackers";
        case C::PassingStages:
            return "the level has no passing stage";
        case C::ShotOnGoalStage:
            return "the level has no shot-on-goal stage";
        case C::PassingStageValid:
            return "a passing stage lacks a GUID or a config";
        case C::ShotOnGoalStageValid:
            return "the shot-on-goal stage lacks a GUID or a config";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

}  // namespace Configs
