/*
 * The generator lives in the current runtime's state and starts from a fixed seed.
 */
#include "pitch/CosmeticRandom.h"

#include "engine/core/Runtime.h"

namespace Effects {

namespace {
struct CosmeticRandomState {
    engine::RandomSource source{0xFA115EEDULL};
};
}  // namespace

engine::RandomSource& CosmeticRandom() {
    return engine::Runtime::Current().State<CosmeticRandomState>().source;
}

}  // namespace Effects
