#pragma once
// The level's score: the main score from passes (more for a more accurate pass), the goal and
// combos, and the bonus score from stars. Shows floating labels with the points earned.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace Stars {
class Star;
}

namespace GM {

class GameManager;

class ScoreManager : public engine::Component {
public:
    engine::Event<int, bool> MainScoreChanged;  // new main score, from a combo
    engine::Event<int> MainScoreReset;

    void SetLabelTemplate(const engine::Template* label) { _scoreObject = label; }
    void SetScoreForGoal(int v) { _scoreForGoal = v; }
    void SetMaxScoreForPass(int v) { _maxScoreForPass = v; }
    void SetScoreForStar(int v) { _scoreForStar = v; }
    void SetOneScorePointQuality(float v) { _oneScorePointQuality = v; }
    void SetComboScore(int start, int increment) {
        _startComboScore = start;
        _incrementComboScore = increment;
    }

    int MainScore() const { return _mainScore; }
    int BonusScore() const { return _bonusScore; }
    int ScoreForStar() const { return _scoreForStar; }
    int FullScore() const { return _mainScore + _bonusScore; }

    // Points for a completed pass of this quality (0..1).
    int PassScore(float passQuality) const;
    // What a combo of n passes pays.
    int ComboScore(int n) const;

    void ResetScore();
    void LaunchScoreEffect(int score, engine::Vector3 position);

    void OnPassCompleted(float passQuality);
    void OnGoalScored();
    void OnStarCollected(std::int64_t amount);
    void OnStarDiscarded(Stars::Star* star, std::int64_t amount);
    void OnComboFinished(int comboNumber);

    // Subscribes to the match and to its combo manager; done when created if the match exists.
    void Bind(GameManager* gameManager);

    void Awake() override;

private:
    engine::Vector3 BallPosition() const;

    int _scoreForGoal = 15;
    engine::Vector3 _startShiftForGoal{0, 10, 0};
    int _maxScoreForPass = 10;
    engine::Vector3 _startShiftForPass{0, 10, 0};
    int _scoreForStar = 5;
    float _oneScorePointQuality = 0.08f;
    int _startComboScore = 1;
    int _incrementComboScore = 1;
    const engine::Template* _scoreObject = nullptr;
    int _mainScore = 0;
    int _bonusScore = 0;

    bool _bound = false;
};

}  // namespace GM
