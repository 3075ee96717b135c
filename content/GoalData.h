#pragma once
#include "content/TransformInfo.h"

namespace Configs {

struct GoalData {
    Configs::TransformInfo TransformInfo;

    // A goal record is always usable; whether a level has one at all is the level's question.
    bool IsValid() const { return true; }
};

}  // namespace Configs
