#pragma once
// The haptic impulses now come from the pitch library; include "pitch/Vibration.h" directly.
#include "pitch/Vibration.h"
