/*
 * Runs a level from loading to unloading: it takes footballers, goal, ball, stars and stand from
 * pools, generates the field, leads play through a list of passing stages and then one shot stage,
 * and gives the objects back. A level click and Restart share one order: unload,
 * LoadLevelFromConfig, SpawnBall, SpawnStand, StartGameFlow. Stages refer to footballers found by
 * GUID, so the squad has to be spawned before the stages are filled. The stage index compared with
 * the number of passing stages decides whether a tap passes or shoots. The signals and the chosen
 * field look are kept in the runtime's state and outlast a level.
 */
#include "match/GameManager.h"
#include "localization/Locale.h"
#include "match/MatchInterface.h"

#include <algorithm>

#include "content/BundleAssets.h"
#include "content/LevelConfigLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routines.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Text.h"
#include "framework/Hub.h"
#include "framework/PoolingExt.h"
#include "match/Attacker.h"
#include "match/Ball.h"
#include "match/ComboManager.h"
#include "match/Defender.h"
#include "match/GameCamera.h"
#include "match/Goal.h"
#include "match/GoalEffect.h"
#include "match/GoalKeeper.h"
#include "match/ScoreManager.h"
#include "match/Star.h"
#include "pitch/Field.h"
#include "pitch/FieldSystem.h"
#include "pitch/SoundsManager.h"
#include "pitch/Stand.h"
#include "profile/PlayerProfile.h"

namespace GM {

using Footballers::Attacker;
using Footballers::Defender;
using Footballers::Footballer;
using Pooling::PoolingExt;

namespace {

// Held by the engine's Runtime instead of plain globals, so the values belong to the current
// runtime. The field look counts as chosen only while hasFieldData is set and fieldData is not
// null; clearing the flag is enough to have a new one picked.
struct GameManagerStatics {
    GameManager* instance = nullptr;
    SignalsFramework::Signal<> preLevelStarted;
    SignalsFramework::Signal<LevelCompleteData> levelCompleted;
    SignalsFramework::Signal<> extraChanceUsed;
    SignalsFramework::Signal<> extraTimeChanceUsed;
    bool hasFieldData = false;
    GameField::FieldGenerationData* fieldData = nullptr;
    int fieldLooksDrawn = 0;
};

GameManagerStatics& S() {
    return engine::Runtime::Current().State<GameManagerStatics>();
}

void EnableMusic(bool value) {
    if (auto* s = Sounds::SoundsManager::Instance()) s->EnableMusic(value);
}

void MuteCrowd(bool value) {
    if (auto* s = Sounds::SoundsManager::Instance()) s->MuteSound_crowd(value);
}

}  // namespace

GameManager* GameManager::Instance() {
    return S().instance;
}
SignalsFramework::Signal<>& GameManager::PreLevelStarted() {
    return S().preLevelStarted;
}
SignalsFramework::Signal<LevelCompleteData>& GameManager::LevelCompleted() {
    return S().levelCompleted;
}
SignalsFramework::Signal<>& GameManager::ExtraChanceUsed() {
    return S().extraChanceUsed;
}
SignalsFramework::Signal<>& GameManager::ExtraTimeChanceUsed() {
    return S().extraTimeChanceUsed;
}
bool GameManager::HasFieldData() {
    return S().hasFieldData;
}
int GameManager::FieldLooksDrawn() {
    return S().fieldLooksDrawn;
}

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::SetScoreManager(GM::ScoreManager* scoreManager) {
    _scoreManager = scoreManager;
}
void GameManager::SetComboManager(Combo::ComboManager* comboManager) {
    _comboManager = comboManager;
}
void GameManager::SetGoalEffect(Effects::GoalEffect* goalEffect) {
    _goalEffect = goalEffect;
}
void GameManager::SetLevelLabel(engine::GameObject* labelObject, engine::Text* labelText) {
    _levelGameUIObject = labelObject;
    _levelGameUIText = labelText;
}

void GameManager::SetFootballerWithBall(Footballer* footballer) {
    _footballerWithBall = footballer;
}

void GameManager::SetStarsCollectedAmount(int amount) {
    // The clamp lets StarCollect add one and DiscardStageCollectedStars take one without checking
    // the range themselves.
    _starsCollectedAmount = std::clamp(amount, 0, kMaxStars);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void GameManager::Awake() {
    S().instance = this;
    SubscribeToInterface();
    Integration::LevelConfigLoader::OnNewGameConfigReceived()
        .Subscribe([this](const AssetBundles::BundleAssetsPtr& bundle) {
            TryToLoadGameConfigFromAssetBundle(bundle);
        })
        .AddTo(this);
}

void GameManager::Start() {
    Init();
    // The subscription made in Awake serves bundles that arrive later; one that is already there
    // is fetched here.
    if (AssetBundles::BundleAssetsPtr bundle = Integration::LevelConfigLoader::CurrentGameConfig()) {
        TryToLoadGameConfigFromAssetBundle(std::move(bundle));
    } else if (_gameConfig) {
        // No delivered bundle: the scene's own configuration is the one in use, and is announced
        // like any other (the pitch looks and the per-level profile keys come from it).
        SetGameConfig(_gameConfig);
    }
    // Fills the menu from whichever configuration is held at this point. A bundle still waiting in
    // AdoptConfigRoutine fills it again through SetGameConfig.
    if (auto* ui = IMatchInterface::Current(); ui && _gameConfig)
        ui->InitMainMenuSection(_gameConfig->Levels);
}

void GameManager::OnDestroy() {
    UnsubscribeFromInterface();
    // Another manager may have woken since and taken the place, so the pointer is cleared only
    // when it is still this one.
    if (S().instance == this) S().instance = nullptr;
    UpdatableComponent::OnDestroy();
}

void GameManager::Init() {
    engine::Application::SetTargetFrameRate(60);
    // A camera that is already assigned wins; the search is for scenes where none is.
    if (!_gameCamera) _gameCamera = engine::Runtime::Current().FindObjectOfType<CameraControl::GameCamera>();
    // The interface may have been created after this component.
    SubscribeToInterface();
    // Comes after SubscribeToInterface, so this manager is already listening if the interface
    // passes the click on. With no interface the handler is called directly.
    if (UsePreselectedLevelConfig) {
        if (!PreselectedLevelConfig) {
            LogMissing(" Preselected level config not assigned");
        } else if (auto* ui = IMatchInterface::Current()) {
            ui->LevelButtonClicked(PreselectedLevelConfig, kPreselectedLevelIndex);
        } else {
            OnLevelButtonClicked(PreselectedLevelConfig, kPreselectedLevelIndex);
        }
    }
}

void GameManager::SubscribeToInterface() {
    IMatchInterface* ui = IMatchInterface::Current();
    // Awake and Init both come here. Without this test a second set of handlers would sit on the
    // same interface and one tap would be handled twice.
    if (!ui || _subscribedInterface == ui) return;
    UnsubscribeFromInterface();
    _subscribedInterface = ui;
    _interfaceSubscriptions.push_back(ui->MainMenu_LevelButtonClick.Add(
        [this](std::shared_ptr<const Configs::LevelConfig> level, std::int64_t index) {
            OnLevelButtonClicked(std::move(level), index);
        }));
    _interfaceSubscriptions.push_back(ui->Game_PointerDown.Add([this] { Game_OnPointerDown(); }));
    _interfaceSubscriptions.push_back(
        ui->Game_GoToMainMenuBtnClick.Add([this] { Game_GoToMainMenuBtnClick(); }));
}

void GameManager::UnsubscribeFromInterface() {
    _interfaceSubscriptions.clear();
    _subscribedInterface = nullptr;
}

void GameManager::LogMissing(const std::string& message) const {
    engine::Log::Error(TypeName() + ":: (" + gameObject()->name() + ") " + message);
}

// ---------------------------------------------------------------------------------------------
// Configuration

void GameManager::TryToLoadGameConfigFromAssetBundle(
    std::shared_ptr<const AssetBundles::BundleAssets> newAssetBundle) {
    // The newest bundle wins: one still waiting for the main menu is dropped before the next
    // starts its wait.
    _assetConfigLoading.Stop();
    _assetConfigLoading = engine::Routines::Start(this, AdoptConfigRoutine(std::move(newAssetBundle)));
}

engine::Routine GameManager::AdoptConfigRoutine(std::shared_ptr<const AssetBundles::BundleAssets> bundle) {
    while (!IMatchInterface::Current())
        co_await engine::NextFrame{};
    // Holds the swap back until the main menu is open, so the level list does not change under a
    // level in play. The interface is looked up again each frame because it may go away during the
    // wait, which also ends the wait.
    while (IMatchInterface::Current() && !IMatchInterface::Current()->IsOnMainMenu())
        co_await engine::NextFrame{};
    // A bundle without a game configuration leaves the current one in use.
    if (bundle && bundle->HasGameConfigAsset() && bundle->GameConfig()) SetGameConfig(bundle->GameConfig());
}

void GameManager::SetGameConfig(std::shared_ptr<const Configs::GameConfig> newGameConfig) {
    PD_CHECK_OR_RETURN(newGameConfig);
    // The parameter is a separate shared pointer, so Start can pass _gameConfig itself and the
    // move does not empty it. It is stored before the signal fires, so listeners that ask this
    // manager find the new one.
    _gameConfig = std::move(newGameConfig);
    Data::Hub::GameConfigLoaded().Fire(_gameConfig);
    PlayerControl::PlayerProfile::SetLevelCount(static_cast<std::int64_t>(_gameConfig->Levels.size()));
    if (auto* ui = IMatchInterface::Current()) ui->InitMainMenuSection(_gameConfig->Levels);
}

// ---------------------------------------------------------------------------------------------
// Loading a level

bool GameManager::LevelIsLoaded() const {
    // One leftover object is enough, so a level that was only partly built is unloaded as well.
    return !_attackers.empty() || !_defenders.empty() || _goal || _goalKeeper || _ball || _field || _stand ||
           !_stars.empty();
}

// With no goal the origin stands in, and the field, the stand and the camera's z limit are then
// placed from there.
engine::Vector3 GameManager::GoalPosition() const {
    const Goaling::Goal* goal = _goal.get();
    return goal ? goal->Position() : engine::Vector3::zero();
}

void GameManager::OnLevelButtonClicked(std::shared_ptr<const Configs::LevelConfig> levelConfig,
                                       std::int64_t levelIndex) {
    if (!levelConfig) {
        LogMissing(" asked to start a level without a config");
        return;
    }
    Data::Hub::LevelButtonClicked().Fire();
    // A level still on the pitch goes back to its pools first, or its objects would be lost.
    if (LevelIsLoaded()) {
        UnloadLevel();
        UnloadOtherItems();
    }
    // The order matters: the stand is placed from the goal that loading spawns, and StartGameFlow
    // hands the spawned ball to the first passer.
    LoadLevelFromConfig(levelConfig, levelIndex);
    SpawnBall();
    SpawnStand();
    StartGameFlow();
    // LoadNextLevel also comes this way, but Restart does not, so a retry leaves these two values
    // as they are.
    if (auto* profile = PlayerControl::PlayerProfile::Instance()) {
        profile->SetLevelCountValue(profile->LevelCount() + 1);
        profile->SetLevelCurrent(static_cast<std::int32_t>(levelIndex));
    }
}

void GameManager::LoadLevelFromConfig(std::shared_ptr<const Configs::LevelConfig> levelConfig,
                                      std::int64_t levelIndex) {
    PD_CHECK_OR_RETURN(levelConfig);
    // A goal of the level before froze the walkers; this level starts with them moving.
    StopMoveFlag::Set(false);
    // Every start of a level (first play, retry, next) draws from the seed afresh, so its play
    // depends only on the seed, the level and the taps, wherever it runs.
    engine::Random::Reseed();
    _userActionPerformed = false;
    _currentLevelIndex = levelIndex;
    if (!UsePreselectedLevelConfig) PlayerControl::PlayerProfile::StartLevel(levelIndex, 0, 0);
    // Read once per load, so attackers, defenders and goalkeeper of one level come from the same
    // set of templates; true picks the male ones.
    _currentGender = PlayerControl::PlayerProfile::GetBoolValue("Gender");
    _currentLevelConfig = std::move(levelConfig);
    const Configs::LevelConfig& level = *_currentLevelConfig;

    // The goal is spawned before GenerateField, which measures the pitch from its position.
    if (level.Goal) {
        _goal = PoolingExt::Pool<Goaling::Goal>(_templates.Goal);
        if (Goaling::Goal* goal = _goal.get()) goal->Init(level.Goal->TransformInfo);
    }

    const engine::Template* attackerTemplate =
        _currentGender ? _templates.AttackerMale : _templates.AttackerFemale;
    _attackers.reserve(level.Attackers.size());
    for (const Configs::AttackerData& data : level.Attackers) {
        Attacker* attacker = PoolingExt::Pool<Attacker>(attackerTemplate);
        // A pool that yields nothing costs the level this one footballer. Stages that name him
        // resolve to null, and the stage code tests for that.
        if (!attacker) continue;
        attacker->Init(data.TransformInfo, data.FootballerInfo, data.AttackerInfo);
        _attackers.push_back(attacker);
    }

    const engine::Template* defenderTemplate =
        _currentGender ? _templates.DefenderMale : _templates.DefenderFemale;
    _defenders.reserve(level.Defenders.size());
    for (const Configs::DefenderData& data : level.Defenders) {
        Defender* defender = PoolingExt::Pool<Defender>(defenderTemplate);
        if (!defender) continue;
        defender->Init(data.TransformInfo, data.FootballerInfo, data.DefenderInfo);
        _defenders.push_back(defender);
    }

    if (level.GoalKeeper) {
        const engine::Template* keeperTemplate =
            _currentGender ? _templates.GoalKeeperMale : _templates.GoalKeeperFemale;
        _goalKeeper = PoolingExt::Pool<Footballers::GoalKeeper>(keeperTemplate);
        if (Footballers::GoalKeeper* keeper = _goalKeeper.get()) {
            // A pooled goalkeeper may have been used before, so his model is put back to its own
            // origin before the signal goes out and Init places him.
            if (engine::Transform* model = keeper->Plyer()) {
                model->SetLocalPosition(engine::Vector3::zero());
                model->SetLocalRotation(engine::Quaternion::identity());
            }
            Data::Hub::SetModelsPosition().Fire();
            const Configs::GoalKeeperData& data = *level.GoalKeeper;
            keeper->Init(data.TransformInfo, data.FootballerInfo, data.GoalKeeperInfo);
        }
    }

    for (const Configs::StarData& data : level.Stars) {
        Stars::StarInfo info = data.StarInfo;
        // The link is rebuilt from the GUID for this spawn. The attackers must exist by now, and a
        // GUID that belongs to a defender or the goalkeeper gives null through the cast.
        info.LinkedTo = nullptr;
        if (!Footballers::IsMissingGuid(info.LinkedToGUID))
            info.LinkedTo = dynamic_cast<Attacker*>(GetFootballerByGUID(info.LinkedToGUID));
        SpawnStar(data.TransformInfo, info);
    }

    FillGameFlowByData(level.GameFlowStagesData,
                       level.ShotOnGoalStageData ? &*level.ShotOnGoalStageData : nullptr);
    GenerateField(level.Field);

    // Listeners hear these signals with squad, stars, stages and field in place, but before the
    // ball and stand are spawned and before StartGameFlow resets score, stars and time.
    LevelLoaded.Invoke();
    PreLevelStarted().Fire();
    Data::Hub::LevelStarted().Fire();
    EnableMusic(false);
    MuteCrowd(false);
}

Stars::Star* GameManager::SpawnStar(const Configs::TransformInfo& transformInfo,
                                    const Stars::StarInfo& starInfo) {
    Stars::Star* star = PoolingExt::Pool<Stars::Star>(_templates.Star);
    PD_CHECK_OR_RETURN_VALUE(star, nullptr);
    star->Init(transformInfo, starInfo);
    // _stars loses a star once it is collected, while _spawnedStars keeps it until the level is
    // unloaded, so that collected stars can be returned to the pool too.
    _stars.emplace_back(star);
    _spawnedStars.emplace_back(star);
    return star;
}

// Null stands for a missing GUID, an unknown one, or one that belongs to another kind of
// footballer. The two resolvers below work the same way.
Attacker* GameManager::ResolveAttacker(std::string_view guid) const {
    return dynamic_cast<Attacker*>(GetFootballerByGUID(guid));
}
Defender* GameManager::ResolveDefender(std::string_view guid) const {
    return dynamic_cast<Defender*>(GetFootballerByGUID(guid));
}
Footballers::GoalKeeper* GameManager::ResolveGoalKeeper(std::string_view guid) const {
    return dynamic_cast<Footballers::GoalKeeper*>(GetFootballerByGUID(guid));
}

// A defender that is not found keeps his entry with a null reference, so the list matches the data
// in length and order; the loops that use it test each reference.
void GameManager::ResolveDefenders(const std::vector<Configs::GameFlowStageDefenderData>& data,
                                   std::vector<Configs::GameFlowStageDefender>& out) const {
    out.clear();
    out.reserve(data.size());
    for (const auto& d : data)
        out.push_back({ResolveDefender(d.DefenderGUID), d.Config});
}

void GameManager::FillGameFlowByData(const std::vector<Configs::GameFlowStageData>& gameFlowStagesData,
                                     const Configs::GameFlowStageShotOnGoalData* shotOnGoalStageData) {
    // Points into the vector cleared on the next line, so it must not outlive the old elements.
    _currentStage = nullptr;
    _gameFlowStages.clear();
    // _currentStage and the footballers are later given pointers to these elements, so the list
    // must not grow once play has begun.
    _gameFlowStages.reserve(gameFlowStagesData.size());
    for (const Configs::GameFlowStageData& data : gameFlowStagesData) {
        Configs::GameFlowStage& stage = _gameFlowStages.emplace_back();
        stage.PassingAttacker = ResolveAttacker(data.PassingAttackerGUID);
        stage.PassingAttackerConfig = data.PassingAttackerConfig;
        stage.ReceivingAttacker = ResolveAttacker(data.ReceivingAttackerGUID);
        stage.ReceivingAttackerConfig = data.ReceivingAttackerConfig;
        ResolveDefenders(data.DefenderConfigs, stage.DefenderConfigs);
        // The stage is kept despite the warning, so stage indexes still match the level data. The
        // element is already in the list, hence size minus one for its zero-based number.
        if (!stage.PassingAttacker || !stage.ReceivingAttacker)
            engine::Log::Warning("GameManager: passing stage " + std::to_string(_gameFlowStages.size() - 1) +
                                 " names a passer or receiver that is not an attacker of the level");
    }
    _shotOnGoalStage = {};
    // Set even when the level brings no shot data. ShotOnGoalStage then returns a stage without
    // shooter or goalkeeper until UnloadLevel takes it back.
    _hasShotOnGoalStage = true;
    if (shotOnGoalStageData) {
        _shotOnGoalStage.ShootingAttacker = ResolveAttacker(shotOnGoalStageData->ShootingAttackerGUID);
        _shotOnGoalStage.GoalShooterConfig = shotOnGoalStageData->GoalShooterConfig;
        _shotOnGoalStage.GoalKeeper = ResolveGoalKeeper(shotOnGoalStageData->GoalKeeperGUID);
        _shotOnGoalStage.GoalKeeperConfig = shotOnGoalStageData->GoalKeeperConfig;
        ResolveDefenders(shotOnGoalStageData->DefenderConfigs, _shotOnGoalStage.DefenderConfigs);
    }
}

Footballer* GameManager::GetFootballerByGUID(std::string_view guid) const {
    // Tested first, so a footballer without a GUID is not matched by a request that has none
    // either. After that the first match wins: attackers, then defenders, then the goalkeeper.
    if (Footballers::IsMissingGuid(guid)) return nullptr;
    for (const auto& ref : _attackers)
        if (Attacker* a = ref.get(); a && a->FootballerInfo().GUID == guid) return a;
    for (const auto& ref : _defenders)
        if (Defender* d = ref.get(); d && d->FootballerInfo().GUID == guid) return d;
    if (Footballers::GoalKeeper* keeper = _goalKeeper.get(); keeper && keeper->FootballerInfo().GUID == guid)
        return keeper;
    return nullptr;
}

void GameManager::GenerateField(const Configs::FieldData& fieldData) {
    GameManagerStatics& s = S();
    // The look stays from one load to the next until LoadNextLevel or the return to the main menu
    // clears the flag, so a retry is played on the same pitch.
    if (!s.hasFieldData || !s.fieldData) {
        s.fieldData = &GameField::FieldSystem::FindRequestedField(fieldData);
        s.hasFieldData = true;
        ++s.fieldLooksDrawn;
    }
    const engine::Vector3 goalPos = GoalPosition();
    Attacker* first = nullptr;
    // Finds the attacker with the lowest z, where the pitch has to begin. On equal z the later one
    // in the list is taken.
    for (const auto& ref : _attackers)
        if (Attacker* a = ref.get(); a && (!first || a->Position().z <= first->Position().z)) first = a;
    // Without an attacker the start falls on the goal and the length passed to the field is zero.
    const engine::Vector3 a = first ? first->Position() : goalPos;

    // The height is at least 1 here, which rules out a division by zero. A 3:4 screen gives a
    // width factor of 1, and 1080 by 1920 gives 0.5625 / 0.75 = 0.75.
    const float aspect = static_cast<float>(engine::Application::screenWidth()) /
                         static_cast<float>(std::max(1, engine::Application::screenHeight()));
    _field = GameField::Field::Generate(*s.fieldData, goalPos.z - a.z, aspect / 0.75f);
    if (GameField::Field* field = _field.get()) field->transform()->SetPosition(goalPos);

    // Indexes count from zero and the label from one: index 4 shows level 5.
    if (engine::Text* text = _levelGameUIText.get())
        Localization::Locale::BindMultikey(text, "level|$ " + std::to_string(_currentLevelIndex + 1) + "$",
                                           '|');
    if (engine::GameObject* label = _levelGameUIObject.get()) {
        label->SetActive(true);
        // Puts the label on the other side of the middle from the attacker: x = 2 gives -5, while
        // zero or a negative x gives 5.
        label->transform()->SetPosition({a.x > 0 ? -5.0f : 5.0f, a.y - 1.0f, a.z});
    }
}

void GameManager::SpawnBall() {
    _ball = PoolingExt::Pool<BallControl::Ball>(_templates.Ball);
    if (BallControl::Ball* ball = _ball.get()) ball->StarCollectionAllowed = true;
}

void GameManager::SpawnStand() {
    _stand = PoolingExt::Pool<GameField::Stand>(_templates.Stand);
    if (GameField::Stand* stand = _stand.get()) stand->SetPositionBasedOnGoal(GoalPosition());
}

// ---------------------------------------------------------------------------------------------
// Play

void GameManager::StartGameFlow() {
    for (const auto& ref : _attackers)
        if (Attacker* a = ref.get()) a->Deactivate(false);
    // The shooter is turned to the last passer, from whom the ball will come. A level without
    // passing stages has none, and calling back() on the empty list would be undefined.
    if (Attacker* shooter = _shotOnGoalStage.ShootingAttacker.get(); shooter && !_gameFlowStages.empty()) {
        if (Attacker* lastPasser = _gameFlowStages.back().PassingAttacker.get())
            shooter->ForceRotateTo(lastPasser->Position());
    }
    if (auto* camera = _gameCamera.get()) {
        camera->ResetToInitial();
        // The goal's z is the base of the limit; the camera adds its configured offset to it.
        camera->ActivateMaxLimitByZ(GoalPosition().z);
    }
    _healthPoints = 0;
    // Nothing of an earlier attempt or level may be carried into this one.
    _starsCollectedDuringThisStage.clear();
    _stageComplete = false;
    _stageCompleteTimer = 0.0f;
    SetStarsCollectedAmount(0);
    // Setting the amount sends no signal, so listeners are told about the reset here.
    StarCollected.Invoke(0);
    if (auto* score = _scoreManager.get()) score->ResetScore();

    SetLevelTime(_currentLevelConfig ? _currentLevelConfig->LevelDuration : 0.0f);
    SetState(State::GameRunning);

    // One before the first stage, because ActivateNextGameFlowStage adds one before it looks.
    _gameFlowCurrentStageIdx = -1;
    _shotOnGoalStageRunning = false;
    if (_currentStage) DeactivateCurrentStageFootballers(false);
    ActivateNextGameFlowStage();
}

const Configs::GameFlowStage* GameManager::CurrentStage() const {
    return _currentStage;
}
const Configs::GameFlowStageShotOnGoal* GameManager::ShotOnGoalStage() const {
    return _hasShotOnGoalStage ? &_shotOnGoalStage : nullptr;
}

void GameManager::ActivateNextGameFlowStage() {
    const int n = PassingStageCount();
    // Indexes 0 to n - 1 are passing stages and n is the shot. With three stages, 2 goes on to 3,
    // the shot; a further call stays at 3 and sets the shot up again.
    _gameFlowCurrentStageIdx = std::clamp(_gameFlowCurrentStageIdx + 1, 0, n);
    if (_gameFlowCurrentStageIdx == n) {
        // _currentStage keeps pointing at the last passing stage during the shot, so
        // CurrentAttacker and NextFootballer check this flag first.
        _shotOnGoalStageRunning = true;
        Attacker* shooter = _shotOnGoalStage.ShootingAttacker.get();
        if (shooter) shooter->ActivateGoalShooter(&_shotOnGoalStage);
        if (Footballers::GoalKeeper* keeper = _shotOnGoalStage.GoalKeeper.get())
            keeper->ActivateGoalKeeper(&_shotOnGoalStage);
        if (Goaling::Goal* goal = _goal.get()) goal->Activate();
        if (shooter) {
            AttachBall(shooter, _ball.get(), true);
            if (auto* camera = _gameCamera.get()) camera->Follow(shooter->transform(), false);
        }
        for (const auto& entry : _shotOnGoalStage.DefenderConfigs)
            if (Defender* d = entry.Defender.get()) d->Activate(&_shotOnGoalStage, entry.Config);
        return;
    }
    // Below the shot stage the shot is not running, whichever way the index got here.
    _shotOnGoalStageRunning = false;
    _currentStage = &_gameFlowStages[static_cast<size_t>(_gameFlowCurrentStageIdx)];
    Attacker* passer = _currentStage->PassingAttacker.get();
    if (passer) passer->ActivatePasser(_currentStage);
    if (Attacker* receiver = _currentStage->ReceivingAttacker.get())
        receiver->ActivateReceiver(_currentStage);
    if (passer) {
        AttachBall(passer, _ball.get(), true);
        if (auto* camera = _gameCamera.get()) {
            // Play may come back to a passing stage while the goal view is still set, so the
            // normal view is restored here.
            camera->SetNormalState();
            camera->Follow(passer->transform(), false);
        }
    }
    for (const auto& entry : _currentStage->DefenderConfigs)
        if (Defender* d = entry.Defender.get()) d->Activate(_currentStage, entry.Config);
}

void GameManager::ActivateThisGameFlowStage() {
    // The goal is activated only for the shot, so it is stood down only when the shot was running.
    if (Goaling::Goal* goal = _goal.get(); goal && _shotOnGoalStageRunning) goal->Deactivate();
    // Steps back one so that ActivateNextGameFlowStage lands on the same stage: 2 becomes 1, then
    // 2 again. From the first stage it goes 0, -1, 0.
    _gameFlowCurrentStageIdx -= 1;
    DeactivateCurrentStageFootballers(false);
    // Stars picked up in the broken-off attempt leave the count and return to the pitch before the
    // stage starts again.
    DiscardStageCollectedStars();
    ActivateNextGameFlowStage();
}

void GameManager::ActivatePrevGameFlowStage() {
    if (Goaling::Goal* goal = _goal.get(); goal && _shotOnGoalStageRunning) goal->Deactivate();
    // Steps back two because one is added again: 2 becomes 0, then 1. On the first stage 0 becomes
    // -2, and the clamp brings it back to 0, so that stage is repeated.
    _gameFlowCurrentStageIdx -= 2;
    DeactivateCurrentStageFootballers(false);
    DiscardStageCollectedStars();
    ActivateNextGameFlowStage();
}

void GameManager::DeactivateCurrentStageFootballers(bool previousStageCompleted) {
    if (!_currentStage) return;
    if (Attacker* passer = _currentStage->PassingAttacker.get()) passer->Deactivate(false);
    // Only the receiver learns whether the stage was completed; the passer is given false in
    // either case.
    if (Attacker* receiver = _currentStage->ReceivingAttacker.get())
        receiver->Deactivate(previousStageCompleted);
    for (const auto& entry : _currentStage->DefenderConfigs)
        if (Defender* d = entry.Defender.get()) d->Deactivate();
}

Attacker* GameManager::CurrentAttacker() const {
    if (_shotOnGoalStageRunning) return _shotOnGoalStage.ShootingAttacker.get();
    return _currentStage ? _currentStage->PassingAttacker.get() : nullptr;
}

Attacker* GameManager::PreviousAttacker() const {
    // During the shot the index equals the number of passing stages, so this is the last passer.
    // On the first stage it is -1 and the answer is null.
    const int prev = _gameFlowCurrentStageIdx - 1;
    if (prev < 0 || prev >= PassingStageCount()) return nullptr;
    return _gameFlowStages[static_cast<size_t>(prev)].PassingAttacker.get();
}

Footballer* GameManager::NextFootballer() const {
    // During the shot the goalkeeper takes the place that the receiver has in a passing stage.
    if (_shotOnGoalStageRunning) return _shotOnGoalStage.GoalKeeper.get();
    return _currentStage ? _currentStage->ReceivingAttacker.get() : nullptr;
}

int GameManager::LevelScore() const {
    auto* score = _scoreManager.get();
    return score ? score->MainScore() + score->BonusScore() : 0;
}

void GameManager::StartPass(bool withAiming) {
    PassStarted.Invoke(withAiming);
}
void GameManager::StartShoot(bool withAiming) {
    ShootStarted.Invoke(withAiming);
}
void GameManager::StartPassAiming() {
    PassAimingStarted.Invoke();
}
void GameManager::StartShootAiming() {
    ShootAimingStarted.Invoke();
}

void GameManager::CompletePass(float passQuality) {
    // A pass that ends after play has stopped is dropped and its listeners hear nothing.
    if (GameRunning()) PassCompleted.Invoke(passQuality);
}

void GameManager::Game_OnPointerDown() {
    if (!GameRunning()) return;
    // Below the count a passing stage is on; at the count it is the shot.
    if (_gameFlowCurrentStageIdx < PassingStageCount())
        Pass();
    else
        Shoot();
    _userActionPerformed = true;
}

void GameManager::Pass() {
    if (_currentStage)
        if (Attacker* passer = _currentStage->PassingAttacker.get()) passer->Pass();
}

void GameManager::Shoot() {
    if (Attacker* shooter = _shotOnGoalStage.ShootingAttacker.get()) shooter->Shoot();
}

void GameManager::AttachBall(Footballer* toFootballer, BallControl::Ball* ball, bool force) {
    if (!toFootballer || !ball) return;
    toFootballer->AttachBall(ball, force);
    // Remembered so that the DetachBall overloads without a footballer know whom to take the ball
    // from.
    _footballerWithBall = toFootballer;
}

void GameManager::DetachBall() {
    DetachBall(_footballerWithBall.get(), _ball.get());
}
void GameManager::DetachBall(BallControl::Ball* ball) {
    DetachBall(_footballerWithBall.get(), ball);
}
void GameManager::DetachBall(Footballer* fromFootballer, BallControl::Ball* ball) {
    // A ball that follows nobody has been let go already, so a second call changes nothing, the
    // remembered footballer included.
    if (!ball || !ball->IsFollowing()) return;
    if (fromFootballer) fromFootballer->DetachBall();
    _footballerWithBall = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Stars

void GameManager::StarCollect(Stars::Star* star) {
    PD_CHECK_OR_RETURN(star);
    SetStarsCollectedAmount(_starsCollectedAmount + 1);
    // Provisional until the stage is approved; repeating the stage or going back one returns these
    // stars.
    _starsCollectedDuringThisStage.emplace_back(star);
    std::erase(_stars, star);
    StarCollected.Invoke(_starsCollectedAmount);
}

void GameManager::ApproveStageCollectedStars() {
    // Forgetting the list is the approval: the count stays as it is and a later discard no longer
    // finds these stars.
    _starsCollectedDuringThisStage.clear();
}

void GameManager::DiscardStageCollectedStars() {
    if (_starsCollectedDuringThisStage.empty()) return;
    // Take every placement first and return every star before taking new ones: the pool may hand
    // back a star of this very list, which would lose its placement otherwise.
    _discardBuffer.clear();
    _starBuffer.clear();
    for (const auto& ref : _starsCollectedDuringThisStage) {
        if (Stars::Star* star = ref.get()) {
            _discardBuffer.push_back({star->TransformInfo(), star->StarInfo()});
            _starBuffer.push_back(star);
        }
    }
    _starsCollectedDuringThisStage.clear();
    for (Stars::Star* star : _starBuffer) {
        SetStarsCollectedAmount(_starsCollectedAmount - 1);
        // Sent before the star goes back to its pool, with the count already lowered: discarding
        // two of three stars reports 2 and then 1.
        StarDiscarded.Invoke(star, _starsCollectedAmount);
        star->Decommission();
    }
    for (const StarRecord& record : _discardBuffer) {
        // A star the pool hands straight back is listed twice in _spawnedStars; the IsCommissioned
        // test in UnloadLevel covers that.
        if (Stars::Star* star = SpawnStar(record.TransformInfo, record.StarInfo)) star->Show();
    }
    _starBuffer.clear();
}

void GameManager::SetStarsToFive() {
    // Changes the count without sending StarCollected, and kMaxStars still caps it.
    if (GameManager* gm = Instance()) gm->SetStarsCollectedAmount(5);
}

// ---------------------------------------------------------------------------------------------
// Leaving a level

void GameManager::UnloadLevel() {
    StopMoveFlag::Set(false);
    if (GameField::Field* field = _field.get()) field->Decommission();
    _field = nullptr;
    if (Goaling::Goal* goal = _goal.get()) goal->Decommission();
    _goal = nullptr;
    for (const auto& ref : _attackers)
        if (Attacker* a = ref.get()) a->Decommission();
    _attackers.clear();
    for (const auto& ref : _defenders)
        if (Defender* d = ref.get()) d->Decommission();
    _defenders.clear();
    if (Footballers::GoalKeeper* keeper = _goalKeeper.get()) keeper->Decommission();
    _goalKeeper = nullptr;
    // Stars still shrinking after their collection go back too (a second return does nothing).
    for (const auto& ref : _spawnedStars)
        if (Stars::Star* star = ref.get(); star && star->IsCommissioned()) star->Decommission();
    _spawnedStars.clear();
    _stars.clear();
    // The camera may be following a footballer who has just gone back to his pool, so it is
    // stopped along with the level. The z limit belonged to this level's goal.
    if (auto* camera = _gameCamera.get()) {
        camera->Stop();
        camera->DeactivateMaxLimitByZ();
    }
    // The stages refer to footballers who now belong to the pools, so they are dropped here;
    // _currentStage is cleared before the vector it points into.
    _shotOnGoalStage = {};
    _hasShotOnGoalStage = false;
    _currentStage = nullptr;
    _shotOnGoalStageRunning = false;
    _gameFlowStages.clear();
    _footballerWithBall = nullptr;
    ClearLevelBookkeeping();
}

void GameManager::ClearLevelBookkeeping() {
    // A goal's completion countdown and a stage's provisional stars belong to the level left.
    _starsCollectedDuringThisStage.clear();
    _stageComplete = false;
    _stageCompleteTimer = 0.0f;
}

// Takes back what UnloadLevel leaves: ball, stand and level label. Leaving a level needs both
// calls, because LevelIsLoaded also counts the ball and the stand.
void GameManager::UnloadOtherItems() {
    if (BallControl::Ball* ball = _ball.get()) ball->Decommission();
    _ball = nullptr;
    if (GameField::Stand* stand = _stand.get()) stand->Decommission();
    _stand = nullptr;
    if (engine::GameObject* label = _levelGameUIObject.get()) label->SetActive(false);
}

void GameManager::Restart() {
    if (!_currentLevelConfig) return;
    std::shared_ptr<const Configs::LevelConfig> level = _currentLevelConfig;
    const std::int64_t index = _currentLevelIndex;
    UnloadLevel();
    UnloadOtherItems();
    // Runs the load steps directly instead of through OnLevelButtonClicked, so a retry does not
    // fire the LevelButtonClicked signal.
    LoadLevelFromConfig(std::move(level), index);
    SpawnBall();
    SpawnStand();
    StartGameFlow();
}

void GameManager::LoadNextLevel() {
    GameManager* gm = Instance();
    if (!gm) return;
    // Leaves through the interface when there is one, and otherwise unloads the level directly.
    auto toMenu = [gm] {
        if (auto* ui = IMatchInterface::Current())
            ui->MainMenuButtonClicked();
        else
            gm->Game_GoToMainMenuBtnClick();
    };
    if (!gm->_gameConfig) {
        toMenu();
        return;
    }
    const std::int64_t next = gm->_currentLevelIndex + 1;
    const auto count = static_cast<std::int64_t>(gm->_gameConfig->Levels.size());
    // The test level (index -999) has no next level in the list.
    if (next >= 0 && next < count) {
        // Cleared before loading, so GenerateField requests a new look for the next level.
        S().hasFieldData = false;
        if (auto* ui = IMatchInterface::Current()) ui->SetScrollToLevel(next);
        gm->UnloadLevel();
        gm->UnloadOtherItems();
        gm->OnLevelButtonClicked(gm->_gameConfig->Levels[static_cast<size_t>(next)], next);
        return;
    }
    if (auto* ui = IMatchInterface::Current()) ui->SetScrollToLevel(IMatchInterface::kNoScrollTarget);
    toMenu();
}

void GameManager::Game_GoToMainMenuBtnClick() {
    S().hasFieldData = false;
    // Set before anything is unloaded, since taps and completed passes are gated by GameRunning().
    SetState(State::GamePause);
    UnloadLevel();
    UnloadOtherItems();
    MuteCrowd(true);
    _userActionPerformed = false;
}

}  // namespace GM
