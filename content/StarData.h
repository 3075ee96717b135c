/*
 * Pairs a star's place in the world with its tie to an attacker's ring.
 */
#pragma once
#include "content/StarInfo.h"
#include "content/TransformInfo.h"

namespace Configs {

struct StarData {
    // The type is qualified because the member takes the same name.
    Configs::TransformInfo TransformInfo;
    Stars::StarInfo StarInfo;
};

}  // namespace Configs
