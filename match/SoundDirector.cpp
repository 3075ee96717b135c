/*
 * Maps match, score, combo and ball events to sound cues. Bind subscribes once, from Start or from
 * the first Update that finds a match. Some cues play straight from the handlers, while the points
 * sound after a pass or goal and the music after a goal are left pending for Update to time.
 * _running limits the alarm to live play, and _alarmSecond keeps a second from sounding twice.
 */
#include "match/SoundDirector.h"

#include <cmath>

#include "engine/core/Time.h"
#include "match/Ball.h"
#include "match/ComboManager.h"
#include "match/GameManager.h"
#include "match/ScoreManager.h"
#include "pitch/SoundCues.h"
#include "pitch/SoundsManager.h"

namespace Sounds {

namespace {

// Whole seconds shown for this much time left (4.2 s shows as 5).
int WholeSeconds(float timeLeft) {
    // The small margin absorbs float error: 5.00005 still shows as 5, not 6.
    return static_cast<int>(std::ceil(timeLeft - 1e-4f));
}

float NormalKickSpeed() {
    GM::GameManager* gm = GM::GameManager::Instance();
    BallControl::Ball* ball = gm ? gm->Ball() : nullptr;
    const float speed = ball ? ball->Config().Speed : 0.0f;
    // The bounce speed is divided by this, so without a ball or a positive speed a fixed value
    // stands in.
    return speed > 0.0f ? speed : 80.0f;
}

}  // namespace

void SoundDirector::Start() {
    if (!_bound) Bind(GM::GameManager::Instance());
}

void SoundDirector::Bind(GM::GameManager* gm) {
    if (_bound || !gm) return;
    _bound = true;
    // One above the highest second the alarm can reach, so the first one passes the check in
    // OnLevelTime.
    _alarmSecond = WholeSeconds(kAlarmTime) + 1;

    gm->LevelLoaded.Add(this, [this] {
        _running = true;
        // Sounds still pending from the last level are dropped.
        _goalMusicPending = false;
        _pointsPending = 0;
        _alarmSecond = WholeSeconds(kAlarmTime) + 1;
        Cues::Whistle();
    });
    gm->PassStarted.Add(this, [](bool) { Cues::Kick(); });
    gm->ShootStarted.Add(this, [](bool) { Cues::Shot(); });
    gm->PassCompleted.Add(this, [](float quality) { Cues::Receive(quality); });
    gm->StarCollected.Add(this, [](std::int64_t collected) {
        // The level's start reports 0 stars.
        if (collected > 0) Cues::Star(static_cast<int>(collected));
    });
    gm->GoalScored.Add(this, [this] {
        Cues::Goal();
        _running = false;
        // Update starts the music once the timer runs out, so the goal cue is heard first.
        _goalMusicPending = true;
        _goalMusicTimer = kMusicAfterGoal;
    });
    gm->HealthEnded.Add(this, [this](std::int64_t) {
        _running = false;
        Cues::MissedPass();
    });
    gm->LevelTimeEnded.Add(this, [this](std::int64_t) {
        _running = false;
        Cues::TimeUp();
    });
    gm->OnStateChanged.Add(this, [this](GM::GameManager::State state) {
        // A continue starts the clock again: the alarm counts down afresh from what is left.
        if (state == GM::GameManager::State::GameRunning) {
            _running = true;
            _alarmSecond = WholeSeconds(kAlarmTime) + 1;
        } else {
            _running = false;
        }
    });
    gm->LevelTimeChanged.Add(this, [this](float timeLeft, float) { OnLevelTime(timeLeft); });

    if (GM::ScoreManager* score = gm->ScoreManager()) {
        score->MainScoreChanged.Add(this, [this](int, bool fromCombo) {
            if (fromCombo) {
                Cues::Points();
                return;
            }
            // A further score within the delay restarts it, so quick scores share one sound.
            _pointsPending = 1;
            _pointsTimer = kPointsDelay;
        });
    }
    if (Combo::ComboManager* combo = gm->ComboManager())
        combo->ComboIncremented.Add(this, [](int count) { Cues::Combo(count); });

    // A bounce at 40 against a normal speed of 80 is passed on as 0.5.
    _bounced = BallControl::Ball::Bounced()
                   .Subscribe([](float speed) { Cues::Bounce(speed / NormalKickSpeed()); })
                   .AddTo(this);
}

void SoundDirector::OnLevelTime(float timeLeft) {
    if (!_running || timeLeft <= 0.0f || timeLeft >= kAlarmTime) return;
    const int second = WholeSeconds(timeLeft);
    // Time counts down, so only a smaller second sounds: within the alarm's range, 4.2 plays 5,
    // 4.1 rounds to 5 again and stays silent, and 3.9 plays 4.
    if (second >= _alarmSecond) return;
    _alarmSecond = second;
    Cues::Alarm(second);
}

void SoundDirector::Update() {
    if (!_bound) Bind(GM::GameManager::Instance());
    // Real time: the goal's slow motion, if any, must not hold the music back.
    const float dt = engine::Time::unscaledDeltaTime();
    if (_pointsPending > 0) {
        _pointsTimer -= dt;
        if (_pointsTimer <= 0.0f) {
            _pointsPending = 0;
            Cues::Points();
        }
    }
    if (_goalMusicPending) {
        _goalMusicTimer -= dt;
        if (_goalMusicTimer <= 0.0f) {
            _goalMusicPending = false;
            if (SoundsManager* sounds = SoundsManager::Instance()) sounds->EnableMusic(true);
        }
    }
}

}  // namespace Sounds
