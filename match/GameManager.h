/*
 * Drives one level at a time as a state machine. While the state is GameRunning, the pitch reports
 * through StageComplete, StageFail and ScoreGoal: a finished pass moves on to the next stage, a
 * failure costs a health point and replays the stage, and a goal starts a short countdown.
 * OnSystemUpdate spends the level time and runs that countdown, at whose end LevelComplete reports
 * the win. Running out of time or health pauses the match until a continue restores the stage. On
 * a goal, ScoreGoal has to be called before StageComplete, because StageComplete leaves
 * GameRunning and ScoreGoal ignores every other state.
 */
#pragma once
// The match controller of the main scene: builds a level from its LevelConfig out of the pools, runs
// its passing stages and the shot on goal, keeps the level time, health and continues, and reports
// every outcome to the profile and through its events and static signals.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameConfig.h"
#include "content/GameFlowStage.h"
#include "content/LevelConfig.h"
#include "content/StarInfo.h"
#include "content/TransformInfo.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "framework/IUpdatable.h"
#include "framework/Signal.h"
#include "framework/UpdatableComponent.h"
#include "match/LevelCompleteData.h"

namespace BallControl {
class Ball;
}
namespace Footballers {
class Footballer;
class Attacker;
class Defender;
class GoalKeeper;
}  // namespace Footballers
namespace Goaling {
class Goal;
}
namespace Stars {
class Star;
}
namespace Effects {
class GoalEffect;
}
namespace CameraControl {
class GameCamera;
}
namespace Combo {
class ComboManager;
}
namespace GameField {
class Field;
class Stand;
}  // namespace GameField
namespace AssetBundles {
class BundleAssets;
}
namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace GM {

class ScoreManager;
class IMatchInterface;

// The templates the scene hands the match; the pools key on them.
struct MatchTemplates {
    // SetTemplates copies this struct, which copies pointers and not templates, so the templates
    // have to outlive the match that holds them. A pointer the scene leaves unset stays null.
    const engine::Template* Goal = nullptr;
    const engine::Template* AttackerMale = nullptr;
    const engine::Template* AttackerFemale = nullptr;
    const engine::Template* DefenderMale = nullptr;
    const engine::Template* DefenderFemale = nullptr;
    const engine::Template* GoalKeeperMale = nullptr;
    const engine::Template* GoalKeeperFemale = nullptr;
    const engine::Template* Star = nullptr;
    const engine::Template* Ball = nullptr;
    const engine::Template* Stand = nullptr;
};

class GameManager : public UpdateSystem::UpdatableComponent, public UpdateSystem::IUpdatable {
public:
    // Only GameRunning lets the clock run and stage results count. GoalScored covers the delay
    // between the goal and LevelComplete, which then sets GamePause. A time-out or the loss of all
    // health goes straight to GamePause, and both continues lead back to GameRunning.
    enum class State { Undefined = 0, GameRunning = 1, GamePause = 2, GoalScored = 3 };

    static constexpr std::int64_t kPreselectedLevelIndex = -999;
    static constexpr int kMaxStars = 5;

    // The one instance of the current runtime (null when none exists).
    static GameManager* Instance();

    // Events.
    engine::Event<> LevelLoaded;
    // Carries the index of the level just lost. It is invoked last, after the loss has been
    // reported and the state set to GamePause, so a handler may start a continue without the rest
    // of the loss undoing it.
    engine::Event<std::int64_t> HealthEnded;
    // Invoked on each SetLevelTime call, even when the clamped time has not changed, for example
    // while an expired clock waits for the ball.
    engine::Event<float, float> LevelTimeChanged;  // time left, level duration
    engine::Event<std::int64_t> LevelTimeEnded;
    engine::Event<> PassAimingStarted;
    engine::Event<bool> PassStarted;
    engine::Event<float> PassCompleted;
    engine::Event<> ShootAimingStarted;
    engine::Event<bool> ShootStarted;
    engine::Event<> ShootCompleted;
    // Invoked by ScoreGoal while the state is still GameRunning. State::GoalScored follows only
    // with StageComplete, so a handler that needs that state should listen to OnStateChanged
    // instead.
    engine::Event<> GoalScored;
    engine::Event<std::int64_t> StarCollected;
    engine::Event<Stars::Star*, std::int64_t> StarDiscarded;
    // Invoked on each SetState call, also when the state is set to the value it already has, so
    // handlers must cope with repeats.
    engine::Event<State> OnStateChanged;

    // Static signals, one set per runtime.
    static SignalsFramework::Signal<>& PreLevelStarted();
    // Fired by LevelComplete when the completion delay is over. The profile has filled the record
    // and earlier-stars flags of the data by then.
    static SignalsFramework::Signal<LevelCompleteData>& LevelCompleted();
    // Fired by RefreshHealthPointsAndContinueGame after the charge and the StartLevel report, but
    // before health, time and stage are restored.
    static SignalsFramework::Signal<>& ExtraChanceUsed();
    // Fired by AddTimeAndContinueGame at the same point: the price is settled, the clock is not
    // yet refilled and the match not yet running.
    static SignalsFramework::Signal<>& ExtraTimeChanceUsed();

    GameManager();
    ~GameManager() override;

    // Scene wiring (set before the first frame).
    void SetTemplates(const MatchTemplates& templates) { _templates = templates; }
    const MatchTemplates& Templates() const { return _templates; }
    void SetScoreManager(GM::ScoreManager* scoreManager);
    void SetComboManager(Combo::ComboManager* comboManager);
    void SetGoalEffect(Effects::GoalEffect* goalEffect);
    void SetLevelLabel(engine::GameObject* labelObject, engine::Text* labelText);
    // The configuration the scene starts with (adopted without firing anything).
    void SetInitialGameConfig(std::shared_ptr<const Configs::GameConfig> config) {
        _gameConfig = std::move(config);
    }

    bool UsePreselectedLevelConfig = false;
    std::shared_ptr<const Configs::LevelConfig> PreselectedLevelConfig;

    // Properties.
    GM::ScoreManager* ScoreManager() const { return _scoreManager.get(); }
    // The accessor shares its type's name and hides it inside this class, so the type must be
    // written with its namespace here and in the fields below.
    Combo::ComboManager* ComboManager() const { return _comboManager.get(); }
    // A reference to the live list, not a copy: it changes along with the match. Entries are Refs,
    // so check get() for null before use, as HideAllZonesCircles does.
    const std::vector<engine::Ref<Footballers::Attacker>>& Attackers() const { return _attackers; }
    const std::vector<engine::Ref<Footballers::Defender>>& Defenders() const { return _defenders; }
    Footballers::GoalKeeper* GoalKeeper() const { return _goalKeeper.get(); }
    CameraControl::GameCamera* GameCamera() const { return _gameCamera.get(); }
    BallControl::Ball* Ball() const { return _ball.get(); }
    Goaling::Goal* Goal() const { return _goal.get(); }
    Footballers::Footballer* FootballerWithBall() const { return _footballerWithBall.get(); }
    void SetFootballerWithBall(Footballers::Footballer* footballer);
    int StarsCollectedAmount() const { return _starsCollectedAmount; }
    void SetStarsCollectedAmount(int amount);
    // The level's stars not yet collected, in the order they were placed.
    const std::vector<engine::Ref<Stars::Star>>& StarsOnPitch() const { return _stars; }
    const std::vector<engine::Ref<Stars::Star>>& StarsCollectedDuringThisStage() const {
        return _starsCollectedDuringThisStage;
    }

    Footballers::Attacker* CurrentAttacker() const;
    Footballers::Attacker* PreviousAttacker() const;
    Footballers::Footballer* NextFootballer() const;
    // The index starts at -1 and the first stage is 0, so this is false at -1 and 0 and turns true
    // from 1 on.
    bool FirstStageCompleted() const { return _gameFlowCurrentStageIdx > 0; }
    int LevelScore() const;
    float LevelTime() const { return _levelTime; }
    // More than a setter: the value is clamped to the level's duration, and reaching 0 in a
    // running match ends the level unless the ball is in flight.
    void SetLevelTime(float value);
    bool GameRunning() const { return _state == State::GameRunning; }
    State CurrentState() const { return _state; }
    bool UserActionPerformed() const { return _userActionPerformed; }
    // Falls to -1 when the failure that ends the match is counted, and stays there until the
    // health continue sets it back to 0. Don't use it as an index or a count of icons without a
    // lower bound.
    int HealthPoints() const { return _healthPoints; }
    // True from the scored shot until the countdown in OnSystemUpdate has run out.
    // StageCompleteTimer() is meaningful only during that time.
    bool StageCompletePending() const { return _stageComplete; }
    float StageCompleteTimer() const { return _stageCompleteTimer; }

    // Returns a reference to the held pointer, which SetInitialGameConfig can replace. Copy the
    // shared_ptr to keep a configuration alive across such a change.
    const std::shared_ptr<const Configs::GameConfig>& GameConfig() const { return _gameConfig; }
    const std::shared_ptr<const Configs::LevelConfig>& CurrentLevelConfig() const {
        return _currentLevelConfig;
    }
    std::int64_t CurrentLevelIndex() const { return _currentLevelIndex; }
    bool CurrentGender() const { return _currentGender; }
    int GameFlowCurrentStageIdx() const { return _gameFlowCurrentStageIdx; }
    // Counts passing stages only, since the shot on goal is kept apart in _shotOnGoalStage. The
    // cast to int allows comparison with the stage index, which can be -1.
    int PassingStageCount() const { return static_cast<int>(_gameFlowStages.size()); }
    const std::vector<Configs::GameFlowStage>& GameFlowStages() const { return _gameFlowStages; }
    const Configs::GameFlowStage* CurrentStage() const;
    const Configs::GameFlowStageShotOnGoal* ShotOnGoalStage() const;
    bool ShotOnGoalStageRunning() const { return _shotOnGoalStageRunning; }
    GameField::Field* Field() const { return _field.get(); }
    GameField::Stand* Stand() const { return _stand.get(); }
    static bool HasFieldData();
    // How many times a pitch look has been asked for in this runtime.
    static int FieldLooksDrawn();

    // Operations for the footballers, goal and stars.
    void StartPass(bool withAiming);
    void StartShoot(bool withAiming);
    void StartPassAiming();
    void StartShootAiming();
    void CompletePass(float passQuality);
    void StageComplete();
    // Also called by the goal when the ball enters while it is not ready for a shot, so a
    // misplaced pass into the net costs health.
    void StageFail();
    void ScoreGoal();
    void StarCollect(Stars::Star* star);
    // StageComplete calls this after a passing stage, before the next one is activated, so stars
    // gathered in a finished stage are settled before new ones can be collected.
    void ApproveStageCollectedStars();
    void DiscardStageCollectedStars();
    void AttachBall(Footballers::Footballer* toFootballer, BallControl::Ball* ball, bool force);
    void DetachBall();
    void DetachBall(BallControl::Ball* ball);
    void DetachBall(Footballers::Footballer* fromFootballer, BallControl::Ball* ball);
    Footballers::Footballer* GetFootballerByGUID(std::string_view guid) const;

    // Flow.
    void SetGameConfig(std::shared_ptr<const Configs::GameConfig> newGameConfig);
    void TryToLoadGameConfigFromAssetBundle(std::shared_ptr<const AssetBundles::BundleAssets> newAssetBundle);
    void OnLevelButtonClicked(std::shared_ptr<const Configs::LevelConfig> levelConfig,
                              std::int64_t levelIndex);
    void LoadLevelFromConfig(std::shared_ptr<const Configs::LevelConfig> levelConfig,
                             std::int64_t levelIndex);
    void FillGameFlowByData(const std::vector<Configs::GameFlowStageData>& gameFlowStagesData,
                            const Configs::GameFlowStageShotOnGoalData* shotOnGoalStageData);
    void GenerateField(const Configs::FieldData& fieldData);
    void SpawnBall();
    void SpawnStand();
    void StartGameFlow();
    void ActivateNextGameFlowStage();
    // Replays the current stage. StageFail uses it while health remains, and both continues call
    // it before they set GameRunning.
    void ActivateThisGameFlowStage();
    void ActivatePrevGameFlowStage();
    // The flag is true only for a completed passing stage. A time-out, the loss of all health and
    // even a scored shot pass false.
    void DeactivateCurrentStageFootballers(bool previousStageCompleted);
    void Game_OnPointerDown();
    void Pass();
    void Shoot();
    void UnloadLevel();
    void UnloadOtherItems();
    void Restart();
    static void LoadNextLevel();
    void Game_GoToMainMenuBtnClick();

    // State, time, health and continues.
    void SetState(State state);
    // Health is set to 0, not to the level's starting amount, so the next failure ends the match
    // again. With removeCurrency false the continue is free and a price of 0 is reported.
    void RefreshHealthPointsAndContinueGame(bool removeCurrency);
    void AddTimeAndContinueGame(bool removeCurrency);
    static void SetStarsToFive();

    void OnSystemUpdate(float deltaTime) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Init();
    engine::Routine AdoptConfigRoutine(std::shared_ptr<const AssetBundles::BundleAssets> bundle);
    void SubscribeToInterface();
    void UnsubscribeFromInterface();
    void LevelTimeEnd();
    void HealthEnd();
    // Reached from OnSystemUpdate, not from StageComplete, so that the goal can play out before
    // the win is reported.
    void LevelComplete();
    // The position is the current stage index for a loss and the level index for a win. The reason
    // travels as an int, so this header needs no tracking enum, and is cast back in the body. The
    // last two arguments are outputs.
    void ReportOutcome(bool isWon, std::int64_t levelReward, std::int64_t position, int reason,
                       bool& isGlobalRecord, bool& isEarlierMaxStars);
    Stars::Star* SpawnStar(const Configs::TransformInfo& transformInfo, const Stars::StarInfo& starInfo);
    bool LevelIsLoaded() const;
    // Where the level's goal stands (the origin without one).
    engine::Vector3 GoalPosition() const;
    void HideAllZonesCircles();
    void ClearLevelBookkeeping();
    Footballers::Attacker* ResolveAttacker(std::string_view guid) const;
    Footballers::Defender* ResolveDefender(std::string_view guid) const;
    Footballers::GoalKeeper* ResolveGoalKeeper(std::string_view guid) const;
    void ResolveDefenders(const std::vector<Configs::GameFlowStageDefenderData>& data,
                          std::vector<Configs::GameFlowStageDefender>& out) const;
    void LogMissing(const std::string& message) const;

    // May be null. The state code then falls back to fixed values, such as 2 seconds for the
    // completion delay.
    std::shared_ptr<const Configs::GameConfig> _gameConfig;
    engine::Ref<GM::ScoreManager> _scoreManager;
    engine::Ref<Combo::ComboManager> _comboManager;
    MatchTemplates _templates;
    engine::Ref<Effects::GoalEffect> _goalEffect;
    engine::Ref<engine::GameObject> _levelGameUIObject;
    engine::Ref<engine::Text> _levelGameUIText;
    std::vector<engine::Ref<Footballers::Attacker>> _attackers;
    engine::Ref<CameraControl::GameCamera> _gameCamera;
    engine::Ref<BallControl::Ball> _ball;
    int _starsCollectedAmount = 0;
    engine::Ref<Footballers::Footballer> _footballerWithBall;
    engine::Ref<Goaling::Goal> _goal;
    // Time left, not time played. SetLevelTime keeps it between 0 and the level's duration, so
    // change it through that method or the event and the time-out are skipped.
    float _levelTime = 0.0f;
    // The clock stands still until this is true, even in GameRunning.
    bool _userActionPerformed = false;
    // Null without a level: the duration then counts as 0 and both continues return without doing
    // anything.
    std::shared_ptr<const Configs::LevelConfig> _currentLevelConfig;
    bool _currentGender = true;
    engine::Ref<GameField::Field> _field;
    std::vector<engine::Ref<Footballers::Defender>> _defenders;
    engine::Ref<Footballers::GoalKeeper> _goalKeeper;
    std::vector<engine::Ref<Stars::Star>> _stars;
    engine::Ref<GameField::Stand> _stand;
    std::vector<Configs::GameFlowStage> _gameFlowStages;
    int _gameFlowCurrentStageIdx = -1;
    const Configs::GameFlowStage* _currentStage = nullptr;
    // Decides whether StageComplete advances to another stage or starts the win countdown, and
    // whether a final failure is reported as a missed score or a missed pass.
    bool _shotOnGoalStageRunning = false;
    // Kept in place (players hold its address); empty between levels.
    Configs::GameFlowStageShotOnGoal _shotOnGoalStage;
    bool _hasShotOnGoalStage = false;
    std::vector<engine::Ref<Stars::Star>> _starsCollectedDuringThisStage;
    // Failures that can still be absorbed, so 0 is playable. Starting from 1, the first failure
    // leaves 0 and replays the stage, and the second gives -1 and ends the match.
    int _healthPoints = 0;
    std::int64_t _currentLevelIndex = 0;
    engine::RoutineHandle _assetConfigLoading;
    State _state = State::Undefined;
    bool _stageComplete = false;
    // Counts down whatever the state is, as long as _stageComplete is set.
    float _stageCompleteTimer = 0.0f;

    // Reused by the star discard so that a replay allocates nothing once warm.
    struct StarRecord {
        Configs::TransformInfo TransformInfo;
        Stars::StarInfo StarInfo;
    };
    std::vector<StarRecord> _discardBuffer;
    std::vector<Stars::Star*> _starBuffer;  // within one call
    // Every star handed out for this level, so that unloading returns the ones still shrinking.
    std::vector<engine::Ref<Stars::Star>> _spawnedStars;
    // Compared with the live interface only, never used once that has gone.
    IMatchInterface* _subscribedInterface = nullptr;
    std::vector<engine::ScopedConnection> _interfaceSubscriptions;
};

}  // namespace GM
