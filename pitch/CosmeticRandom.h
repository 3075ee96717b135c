#pragma once
// The random source of effects that only decorate (the crowd's jumps, flashes and shirts): kept
// apart from the game's, so a stand full of fans never shifts what the match draws.
#include "engine/core/Random.h"

namespace Effects {

engine::RandomSource& CosmeticRandom();

}  // namespace Effects
