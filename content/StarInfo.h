#pragma once
// How a star is tied to an attacker's ring. `LinkedTo` is filled at run time only; stored data
// carries the GUID.
#include <string>

#include "engine/core/Object.h"

namespace Footballers {
class Attacker;
}

namespace Stars {

struct StarInfo {
    engine::Ref<Footballers::Attacker> LinkedTo;
    std::string LinkedToGUID;
    float LinkedAngle = 0.0f;  // degrees on the ring, measured as the ring measures its zones
};

}  // namespace Stars
