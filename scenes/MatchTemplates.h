#pragma once
// The match's templates: the six footballers (attacker, defender, keeper; male and female), ball,
// goal, star, stand, ring zone, score label and the effects, registered in the runtime's template
// library under "Match/...". The ball takes its tuning from the game configuration.
#include <memory>

#include "content/BallConfig.h"
#include "engine/core/Template.h"
#include "match/GameManager.h"

namespace Scenes {

struct MatchTemplateSet {
    GM::MatchTemplates Match;
    const engine::Template* Zone = nullptr;
    const engine::Template* ScoreLabel = nullptr;
    const engine::Template* GoalBurst = nullptr;
    const engine::Template* StarBurst = nullptr;
    const engine::Template* KeeperStar = nullptr;
};

class MatchTemplateLibrary {
public:
    // Registers every template once per runtime (later calls return the same set). The ball built
    // from then on uses `ballConfig` (its defaults when null).
    static const MatchTemplateSet& Register(std::shared_ptr<const Configs::BallConfig> ballConfig = nullptr);
    // Changes the tuning of balls built later; balls already made keep theirs.
    static void SetBallConfig(std::shared_ptr<const Configs::BallConfig> ballConfig);
};

}  // namespace Scenes
