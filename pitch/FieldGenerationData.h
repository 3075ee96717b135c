#pragma once
// The three grass looks of a pitch, applied to the tiles' renderers on top of their shared material.
#include "engine/render/MaterialPropertyBlock.h"

namespace GameField {

struct FieldGenerationData {
    engine::MaterialPropertyBlock GoalFieldBlock;
    engine::MaterialPropertyBlock CenterFieldBlock;
    engine::MaterialPropertyBlock LoopingFieldBlock;
};

}  // namespace GameField
