#pragma once
// Brings the player systems up during the boot, one step per frame: achievements reporter, remote
// settings (with the pools' caches), profile phase one, achievements processor, profile phase two,
// login. The login reports failure at once, which marks the player systems as ready.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "profile/AchievementProcessor.h"
#include "profile/AchievementReporter.h"

namespace Preloading {

class PlayerSystemsBootCore : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<PlayerControl::Achievements::AchievementReporter> _achievementReporter;
    engine::Ref<PlayerControl::Achievements::AchievementProcessor> _achievementProcessor;

    static bool IsReady();

    void Awake() override;
    void Update() override;

    // Steps done so far (0 to 6).
    int StepsDone() const { return _step; }

    struct State;

private:
    void RunStep();

    int _step = 0;
    int64_t _lastFrame = -1;
};

}  // namespace Preloading
