#pragma once
// Plays the match's sounds from its events: the kick of each pass and shot, the first touch of a
// caught pass and its points, each star, each combo step and its payout, the goal, the ball's
// bounces, the low-time alarm, a lost stage with the crowd's groan, the time-out, and the whistle at
// each kick-off. After the goal the crowd fades (as the match asks) under the goal's roar and the
// music comes back in, so the level is never silent on its way to the reward screen.
//
// One per match scene, beside the match controller. It binds to the match on its first frame.
#include "engine/core/Component.h"
#include "framework/Subscription.h"

namespace GM {
class GameManager;
}

namespace Sounds {

class SoundDirector : public engine::Component {
public:
    // The alarm beeps once a second while less time than this is left (the timer's own alarm).
    static constexpr float kAlarmTime = 5.0f;
    // After a goal the music fades back in this long after the roar starts.
    static constexpr float kMusicAfterGoal = 1.2f;
    // The points of a caught pass follow its first touch by this much, so both are heard.
    static constexpr float kPointsDelay = 0.12f;

    // Binds now (the first frame does it otherwise).
    void Bind(GM::GameManager* gameManager);
    bool IsBound() const { return _bound; }

    void Start() override;
    void Update() override;

private:
    void OnLevelTime(float timeLeft);

    bool _bound = false;
    bool _goalMusicPending = false;
    float _goalMusicTimer = 0.0f;
    int _pointsPending = 0;
    float _pointsTimer = 0.0f;
    // Whole seconds left at the last alarm beep (one above the alarm's start when none yet).
    int _alarmSecond = 0;
    bool _running = false;
    SignalsFramework::Subscription _bounced;
};

}  // namespace Sounds
