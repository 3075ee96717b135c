#pragma once
// Stand-in for the pitch look: picks a colour for the level's field record and fills the three
// property sets (goal area, centre, looping tiles) the pitch is drawn with. Counts its calls so tests
// can see when a new look is drawn.
#include "content/FieldData.h"
#include "engine/core/Math.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace GameField {

struct FieldMaterials {
    engine::MaterialPropertyBlock Goal;
    engine::MaterialPropertyBlock Center;
    engine::MaterialPropertyBlock Looping;
};

class FieldSystem {
public:
    // The system's own sets: a later call changes the same objects.
    static FieldMaterials& FindRequestedField(const Configs::FieldData& fieldData);
    static engine::Color CurrentFieldColor();
    static int FindRequestedFieldCalls();
};

}  // namespace GameField
