#pragma once
// Shared waits for routines.
#include "engine/routine/Waits.h"

namespace Utility {

class Wait {
public:
    // Until the end of the frame; the wait holds no state, so one object serves every routine.
    static constexpr engine::WaitForEndOfFrame ForEOF{};
};

}  // namespace Utility
