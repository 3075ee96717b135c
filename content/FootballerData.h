#pragma once
// Placement of the players of a level as stored.
#include "content/FootballerInfo.h"
#include "content/TransformInfo.h"

namespace Configs {

struct FootballerData {
    Configs::TransformInfo TransformInfo;
    Footballers::FootballerInfo FootballerInfo;
};

struct AttackerData : FootballerData {
    Footballers::AttackerInfo AttackerInfo;
};

struct DefenderData : FootballerData {
    Footballers::DefenderInfo DefenderInfo;
};

struct GoalKeeperData : FootballerData {
    Footballers::GoalKeeperInfo GoalKeeperInfo;
};

}  // namespace Configs
