#pragma once
// The match's events (GameManager, ScoreManager, ComboManager) are the engine's Event.
#include "engine/core/Event.h"

namespace GM {

template <class... Args>
using MatchEvent = engine::Event<Args...>;

}  // namespace GM
