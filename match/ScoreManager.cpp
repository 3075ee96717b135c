/*
 * Turns match events into points. Bind subscribes to the match and, if there is one, its combo
 * manager; passes, goals and combos then add to the main score and raise MainScoreChanged, while
 * stars move the bonus score without an event. Passes and goals also launch a label, placed from
 * the ball's position.
 */
#include "match/ScoreManager.h"

#include "engine/core/GameObject.h"
#include "framework/PoolingExt.h"
#include "match/Ball.h"
#include "match/ComboManager.h"
#include "match/GameManager.h"
#include "match/ScoreObject.h"

namespace GM {

void ScoreManager::Awake() {
    if (GameManager* gm = GameManager::Instance()) Bind(gm);
}

void ScoreManager::Bind(GameManager* gm) {
    // A second binding would count each event twice.
    if (!gm || _bound) return;
    _bound = true;
    // Tied to this component: removed when it is destroyed, harmless if the match goes first.
    gm->PassCompleted.Add(this, [this](float quality) { OnPassCompleted(quality); });
    gm->GoalScored.Add(this, [this] { OnGoalScored(); });
    gm->StarCollected.Add(this, [this](std::int64_t amount) { OnStarCollected(amount); });
    gm->StarDiscarded.Add(this,
                          [this](Stars::Star* star, std::int64_t amount) { OnStarDiscarded(star, amount); });
    if (Combo::ComboManager* combo = gm->ComboManager())
        combo->ComboFinished.Add(this, [this](int n) { OnComboFinished(n); });
}

// Quality is compared with falling thresholds, and the first one it exceeds gives the score. With
// the defaults 10 and 0.08 the first two are 0.96 and 0.88, so 0.97 pays 10 and 0.9 pays 9; a
// completed pass pays at least 1.
int ScoreManager::PassScore(float passQuality) const {
    const float q = _oneScorePointQuality;
    for (int k = 0; k <= _maxScoreForPass; ++k) {
        // Each threshold from its own formula, so no error builds up along the steps.
        const float threshold = 1.0f - q / 2.0f - static_cast<float>(k) * q;
        if (passQuality > threshold) {
            const int score = _maxScoreForPass - k;
            return score <= 1 ? 1 : score;
        }
    }
    return 1;
}

// Sum of an arithmetic series: with start 1 and increment 1, n = 4 gives (3 * 1 + 2) * 0.5 * 4 =
// 10, which is 1 + 2 + 3 + 4. Working in double keeps the products from overflowing int.
int ScoreManager::ComboScore(int n) const {
    const double sum = (static_cast<double>(n - 1) * _incrementComboScore + 2.0 * _startComboScore) * 0.5 * n;
    return static_cast<int>(sum);
}

void ScoreManager::ResetScore() {
    _mainScore = 0;
    MainScoreReset.Invoke(0);
    _bonusScore = 0;
}

engine::Vector3 ScoreManager::BallPosition() const {
    GameManager* gm = GameManager::Instance();
    BallControl::Ball* ball = gm ? gm->Ball() : nullptr;
    // Without a match or a ball, labels are placed from the origin.
    return ball ? ball->Position() : engine::Vector3::zero();
}

void ScoreManager::LaunchScoreEffect(int score, engine::Vector3 position) {
    if (!_scoreObject) return;
    if (auto* label = Pooling::PoolingExt::Pool<Score::ScoreObject>(_scoreObject))
        label->Init(score, position);
}

void ScoreManager::OnPassCompleted(float passQuality) {
    const int score = PassScore(passQuality);
    _mainScore += score;
    MainScoreChanged.Invoke(_mainScore, false);
    LaunchScoreEffect(score, BallPosition() + _startShiftForPass);
}

void ScoreManager::OnGoalScored() {
    _mainScore += _scoreForGoal;
    MainScoreChanged.Invoke(_mainScore, false);
    LaunchScoreEffect(_scoreForGoal, BallPosition() + _startShiftForGoal);
}

void ScoreManager::OnStarCollected(std::int64_t) {
    _bonusScore += _scoreForStar;
}

void ScoreManager::OnStarDiscarded(Stars::Star*, std::int64_t) {
    _bonusScore -= _scoreForStar;
}

void ScoreManager::OnComboFinished(int comboNumber) {
    _mainScore += ComboScore(comboNumber);
    MainScoreChanged.Invoke(_mainScore, true);
}

}  // namespace GM
