/*
 * Plays the match scene headless at a fixed time step, driven by a script of taps. Boot loads the
 * configuration, points saved data at a separate folder, builds the player services and the scene,
 * and subscribes to the game's signals. StartLevel then enters a level, PlanTaps lists touches by
 * level time, and Step delivers the due ones before ticking the runtime. Results come back the
 * other way: the signals run through Record into one outcome, which is cleared at each level load.
 * Starting a level by index needs the configuration, so Boot has to come first there; the overload
 * that takes a level boots by itself.
 */
#include "scenes/harness/GameHarness.h"

#include <stdlib.h>

#include <algorithm>
#include <system_error>

#include "content/ContentLoader.h"
#include "content/ContentSource.h"
#include "engine/backends/ffmpeg/FfmpegVideoPlayer.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/FileSystem.h"
#include "engine/io/MemoryPreferencesStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITest.h"
#include "framework/Signal.h"
#include "match/ComboManager.h"
#include "match/ScoreManager.h"
#include "meta/dailybonus/DailyBonusManager.h"
#include "profile/PlayerProfile.h"
#include "services/GameSparksSync.h"
#include "services/NativeLogin.h"
#include "services/Prefs.h"
#include "services/SettingsManager.h"
#include "ui/GameUIManager.h"

namespace Scenes {

// The texts are not simply the enumerator names: PassCompleted gives "stage_completed" and
// HealthEnded gives "stage_failed". The switch has no default, so a compiler can warn about a new
// kind, and the last return covers a value outside the enumeration.
const char* ToString(HarnessEvent::Kind kind) {
    using K = HarnessEvent::Kind;
    switch (kind) {
        case K::LevelLoaded:
            return "level_loaded";
        case K::PassAimingStarted:
            return "pass_aiming_started";
        case K::PassStarted:
            return "pass_started";
        case K::PassCompleted:
            return "stage_completed";
        case K::ShootAimingStarted:
            return "shoot_aiming_started";
        case K::ShootStarted:
            return "shoot_started";
        case K::GoalScored:
            return "goal";
        case K::StarCollected:
            return "star_collected";
        case K::StarDiscarded:
            return "star_discarded";
        case K::ComboFinished:
            return "combo";
        case K::HealthEnded:
            return "stage_failed";
        case K::LevelTimeEnded:
            return "time_out";
        case K::LevelCompleted:
            return "level_won";
    }
    return "unknown";
}

const char* ToString(LevelOutcome::Result result) {
    using R = LevelOutcome::Result;
    switch (result) {
        case R::Running:
            return "running";
        case R::Won:
            return "won";
        case R::MissedPass:
            return "missed_pass";
        case R::MissedScore:
            return "missed_score";
        case R::OutOfTime:
            return "out_of_time";
    }
    return "unknown";
}

// The player services the match reports to, and the data folder they would write into.
struct GameHarness::Services {
    std::filesystem::path dataDir;
    std::filesystem::path previousDataDir;
    engine::Ref<engine::GameObject> boot;
    // What the harness listens to, released with it.
    std::vector<engine::ScopedConnection> gameEvents;
    SignalsFramework::ScopedSubscription levelCompleted;

    bool ownsDataDir = false;

    explicit Services(const std::filesystem::path& given) {
        // Remembered before it is replaced, so the destructor can give the process its old data
        // folder back.
        previousDataDir = engine::FileSystem::PersistentDataPath();
        if (!given.empty()) {
            dataDir = given;
        } else {
            std::string pattern = (std::filesystem::temp_directory_path() / "pd-harness-XXXXXX").string();
            // mkdtemp writes the folder's final name over the X characters, so it needs a writable
            // buffer with a terminating zero.
            std::vector<char> buf(pattern.begin(), pattern.end());
            buf.push_back('\0');
            if (const char* made = mkdtemp(buf.data())) dataDir = made;
            ownsDataDir = true;
        }
        engine::FileSystem::SetPersistentDataPath(dataDir);
    }
    ~Services() {
        engine::FileSystem::SetPersistentDataPath(previousDataDir);
        std::error_code ec;
        // A folder given by the caller is left with its files; one made here is removed. The error
        // code overload keeps a failed removal from throwing out of the destructor.
        if (ownsDataDir && !dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
    }
};

GameHarness::GameHarness(HarnessOptions options) : _options(std::move(options)) {}

// Defaulted here and not in the class, because destroying the services needs their complete type.
GameHarness::~GameHarness() = default;

int GameHarness::LevelCount() const {
    return _config ? static_cast<int>(_config->Levels.size()) : 0;
}

// Writes to the player's profile, so it has to run after both of the profile's init phases, as it
// does in Boot.
void MarkReturningPlayer() {
    PlayerControl::PlayerProfile::SetBoolValue("TutorialCompleted", true, true);
    DailyBonus::DailyBonusManager::SetDailyBonusTimestamp();
}

bool GameHarness::Boot() {
    // Repeated calls are harmless. After a failed load this flag is still false, so the next call
    // tries again.
    if (_booted) return true;
    engine::Application::SetHeadless(true);
    engine::Time::SetFixedDeltaTime(_options.FixedStep);
    engine::Random::InitState(_options.Seed);
    // The banners' clips play as in the game.
    engine::FfmpegVideoPlayer::Install();

    // A configuration passed in the options wins, then a content folder, then the shipped content.
    _config = _options.Config;
    if (!_config) {
        Configs::LoadedContent content;
        if (_options.ContentDir.empty()) {
            content = Configs::LoadShippedContent();
        } else {
            Configs::DirectoryContentSource source(_options.ContentDir);
            content = Configs::LoadGameContent(source);
        }
        _config = content.Game;
        if (!_config) {
            _error = "the content cannot be used";
            for (const auto& p : content.Report.Problems()) {
                _error += "\n  " + p.File + (p.Pointer.empty() ? "" : " " + p.Pointer) + ": " + p.Reason;
            }
            return false;
        }
    }

    // Has to come before the components are created, so that files they write go to the harness
    // folder. The preferences are replaced by a store in memory for the same reason.
    _services = std::make_unique<Services>(_options.DataDir);
    Integration::Prefs::Use(std::make_shared<engine::MemoryPreferencesStore>());
    engine::Runtime& rt = engine::Runtime::Current();
    rt.BeginBuild();
    engine::GameObject* boot = engine::GameObject::Create("PlayerServices");
    boot->AddComponent<RuntimeSettings::SettingsManager>();
    boot->AddComponent<Integration::SparkSync::GameSparksSync>();
    boot->AddComponent<Integration::NativeLogin>();
    boot->AddComponent<PlayerControl::PlayerProfile>();
    _services->boot = boot;
    _scene = BuildMatchScene(_config);
    rt.EndBuild();

    PlayerControl::PlayerProfile::InitPhaseOne();
    PlayerControl::PlayerProfile::InitPhaseTwo();
    // The failure is fired by hand, so listeners get an answer to the login without waiting for a
    // network service.
    Integration::NativeLogin::LoginFailed().Fire("No internet");
    PlayerControl::PlayerProfile::SetBoolValue("Gender", _options.Male, true);
    if (!_options.NewPlayer) MarkReturningPlayer();

    // Done before the first ticks, so signals raised in those frames already find their listeners.
    // StartLevel clears whatever they record.
    Subscribe();
    // The first frames: starts, the configuration adopted, the menu state.
    for (int i = 0; i < 3; ++i)
        rt.Tick(_options.FixedStep);
    _booted = true;
    return true;
}

// The handlers capture this harness, so their connections are kept in Services and end with it.
// Those that record an outcome set their own fields first and then call Record, which adds the
// event and refreshes the totals.
void GameHarness::Subscribe() {
    GM::GameManager* gm = _scene.GameManager;
    Services& s = *_services;
    using K = HarnessEvent::Kind;
    s.gameEvents.push_back(gm->LevelLoaded.Add([this] {
        // The reset comes before the record, which makes the load the first event of a level.
        ResetOutcome();
        Record(K::LevelLoaded);
    }));
    s.gameEvents.push_back(gm->PassAimingStarted.Add([this] { Record(K::PassAimingStarted); }));
    s.gameEvents.push_back(
        gm->PassStarted.Add([this](bool aiming) { Record(K::PassStarted, 0, 0, aiming); }));
    s.gameEvents.push_back(gm->PassCompleted.Add([this](float quality) {
        ++_outcome.StagesWon;
        Record(K::PassCompleted, quality);
    }));
    s.gameEvents.push_back(gm->ShootAimingStarted.Add([this] { Record(K::ShootAimingStarted); }));
    s.gameEvents.push_back(
        gm->ShootStarted.Add([this](bool aiming) { Record(K::ShootStarted, 0, 0, aiming); }));
    s.gameEvents.push_back(gm->GoalScored.Add([this] {
        _outcome.Goal = true;
        Record(K::GoalScored);
    }));
    // Just after the load the list holds one event, so a count of 0 is dropped. Once a second
    // event is there, a count of 0 is recorded like any other.
    s.gameEvents.push_back(gm->StarCollected.Add([this](std::int64_t n) {
        // The start of play reports 0; that is no collection.
        if (n > 0 || _outcome.Events.size() > 1) Record(K::StarCollected, 0, n);
    }));
    s.gameEvents.push_back(
        gm->StarDiscarded.Add([this](Stars::Star*, std::int64_t n) { Record(K::StarDiscarded, 0, n); }));
    s.gameEvents.push_back(gm->HealthEnded.Add([this](std::int64_t) {
        GM::GameManager* g = _scene.GameManager;
        // The stage is asked for while the signal is being handled, because it alone tells a
        // missed shot from a missed pass.
        _outcome.Outcome = g->ShotOnGoalStageRunning() ? LevelOutcome::Result::MissedScore
                                                       : LevelOutcome::Result::MissedPass;
        Record(K::HealthEnded);
    }));
    s.gameEvents.push_back(gm->LevelTimeEnded.Add([this](std::int64_t) {
        _outcome.Outcome = LevelOutcome::Result::OutOfTime;
        Record(K::LevelTimeEnded);
    }));
    // Updates the outcome without recording an event, so the list does not grow with the clock.
    s.gameEvents.push_back(gm->LevelTimeChanged.Add([this](float left, float) { _outcome.TimeLeft = left; }));
    // A continue puts a lost level back into play.
    s.gameEvents.push_back(gm->OnStateChanged.Add([this](GM::GameManager::State state) {
        // A win is final: a running state reported after it must not turn the result back.
        if (state == GM::GameManager::State::GameRunning && _outcome.Outcome != LevelOutcome::Result::Won)
            _outcome.Outcome = LevelOutcome::Result::Running;
    }));
    if (Combo::ComboManager* combo = _scene.ComboManager) {
        s.gameEvents.push_back(combo->ComboFinished.Add([this](int n) { Record(K::ComboFinished, 0, n); }));
    }
    // This signal is static and not a member of the manager, so its subscription has a type and a
    // field of its own.
    s.levelCompleted = GM::GameManager::LevelCompleted().Subscribe([this](const GM::LevelCompleteData& data) {
        _outcome.Outcome = LevelOutcome::Result::Won;
        _outcome.Reward = data.LevelReward;
        Record(K::LevelCompleted, 0, data.StarsAmount);
    });
}

void GameHarness::ResetOutcome() {
    // Keeps the event list's storage: a replayed level allocates nothing here.
    _outcome.Events.clear();
    _outcome.Outcome = LevelOutcome::Result::Running;
    _outcome.Stars = _outcome.Score = _outcome.MainScore = _outcome.BonusScore = 0;
    _outcome.Reward = 0;
    _outcome.StagesWon = 0;
    _outcome.Goal = false;
    _outcome.TimeLeft = 0.0f;
    _levelFrames = 0;
}

// Besides adding the event, this copies the current stars, time and scores into the outcome. Stars
// and scores are therefore as of the last event, not of the last frame. Without a manager the
// stage is -1 and the totals stay as they were.
void GameHarness::Record(HarnessEvent::Kind kind, float value, std::int64_t count, bool withAiming) {
    GM::GameManager* gm = _scene.GameManager;
    HarnessEvent e;
    e.Type = kind;
    e.Time = LevelElapsed();
    e.Frame = _levelFrames;
    e.Stage = gm ? gm->GameFlowCurrentStageIdx() : -1;
    e.Value = value;
    e.Count = count;
    e.WithAiming = withAiming;
    _outcome.Events.push_back(e);
    if (gm) {
        _outcome.Stars = gm->StarsCollectedAmount();
        _outcome.TimeLeft = gm->LevelTime();
        if (GM::ScoreManager* score = gm->ScoreManager()) {
            _outcome.MainScore = score->MainScore();
            _outcome.BonusScore = score->BonusScore();
            _outcome.Score = score->FullScore();
        }
    }
}

bool GameHarness::StartLevel(int levelIndex) {
    if (!_config || levelIndex < 0 || levelIndex >= LevelCount()) {
        // Indexes count from zero and messages from one, so index 0 is reported as level 1.
        _error = "no level " + std::to_string(levelIndex + 1);
        return false;
    }
    return StartLevel(_config->Levels[static_cast<size_t>(levelIndex)], levelIndex);
}

bool GameHarness::StartLevel(std::shared_ptr<const Configs::LevelConfig> level, std::int64_t levelIndex) {
    if (!Boot()) return false;
    if (!level || level->IsRefused()) {
        _error = "level " + std::to_string(levelIndex + 1) + " cannot be played" +
                 (level && level->IsRefused() ? ": " + level->RefusedReason() : "");
        return false;
    }
    // Seeded again for each level, so its random draws do not depend on the boot or on levels
    // played before.
    engine::Random::InitState(_options.Seed);
    _plannedTaps.clear();
    _nextTap = 0;
    ResetOutcome();
    UI::GameUIManager* ui = _scene.UIManager;
    if (!ui) return false;
    // Straight into the level, as the map does once its move into the level has run.
    ui->OnToLevelTransitionComplete(std::move(level), levelIndex);
    // The outcome was emptied above, so an event here shows that the level was loaded during the
    // call.
    return !_outcome.Events.empty();
}

// Press and release are queued at the same point, so they make a tap and not a drag. They wait in
// the event system until a frame handles them.
void GameHarness::Tap() {
    engine::EventSystem& events = engine::EventSystem::current();
    const engine::Vector2 centre{static_cast<float>(engine::Application::screenWidth()) * 0.5f,
                                 static_cast<float>(engine::Application::screenHeight()) * 0.5f};
    events.Enqueue({engine::PointerInput::Down, 0, centre});
    events.Enqueue({engine::PointerInput::Up, 0, centre});
}

void GameHarness::PlanTaps(std::vector<float> taps) {
    // Both the search below and the delivery rely on ascending times, so the caller may pass them
    // in any order.
    std::sort(taps.begin(), taps.end());
    _plannedTaps = std::move(taps);
    // Moments already past are dropped, not delivered at once.
    const float now = LevelElapsed() - _options.FixedStep * 0.5f;
    _nextTap = static_cast<size_t>(std::lower_bound(_plannedTaps.begin(), _plannedTaps.end(), now) -
                                   _plannedTaps.begin());
}

void GameHarness::PlanAnotherTap(float tap) {
    const auto from = _plannedTaps.begin() + static_cast<std::ptrdiff_t>(_nextTap);
    // Searches the undelivered part alone, so _nextTap stays valid. A moment already past goes to
    // the front and is delivered with the next frame, unlike in PlanTaps.
    _plannedTaps.insert(std::upper_bound(from, _plannedTaps.end(), tap), tap);
}

void GameHarness::DeliverPlannedTaps() {
    // A tap goes to the frame whose start is nearest to its moment.
    const float now = LevelElapsed() + _options.FixedStep * 0.5f;
    bool tapped = false;
    while (_nextTap < _plannedTaps.size() && _plannedTaps[_nextTap] <= now) {
        // Two taps in one frame would be one press each; deliver one and let the next wait a frame.
        if (tapped) break;
        Tap();
        tapped = true;
        ++_nextTap;
    }
}

void GameHarness::Step(int frames) {
    engine::Runtime& rt = engine::Runtime::Current();
    for (int i = 0; i < frames; ++i) {
        // Taps are queued before the tick so that this frame handles them, and the frame is
        // counted after it.
        DeliverPlannedTaps();
        rt.Tick(_options.FixedStep);
        ++_levelFrames;
    }
}

bool GameHarness::RunUntilOutcome(float maxSeconds) {
    // Adding 0.5 rounds to the nearest frame, so 2 seconds at 0.02 give 100 frames even if the
    // division lands just below. The limit counts from the level's start, so calling again with
    // the same value adds no time.
    const auto maxFrames = static_cast<std::int64_t>(maxSeconds / _options.FixedStep + 0.5f);
    while (!LevelEnded() && _levelFrames < maxFrames)
        Step(1);
    return LevelEnded();
}

LevelOutcome GameHarness::PlayLevel(int levelIndex, const std::vector<float>& taps, float maxSeconds) {
    // A level that does not start gives a default outcome with no events; the reason may be found
    // in _error.
    if (!StartLevel(levelIndex)) return {};
    PlanTaps(taps);
    if (maxSeconds <= 0.0f) {
        // The level's own time, the longest continue-less play, plus the goal's completion delay.
        const auto& level = *_config->Levels[static_cast<size_t>(levelIndex)];
        float lastTap = taps.empty() ? 0.0f : *std::max_element(taps.begin(), taps.end());
        // A level of 30 seconds with its last tap at 12 and a completion delay of 2 gets 42
        // seconds. A tap planned later than the level's duration extends the limit.
        maxSeconds = std::max(level.LevelDuration, lastTap) + _config->LevelCompleteDelay + 10.0f;
    }
    RunUntilOutcome(maxSeconds);
    return _outcome;
}

bool GameHarness::Press(std::string_view name) {
    if (!engine::ui::FindUIObject(name)) return false;
    return engine::ui::Press(name);
}

bool GameHarness::DragLevelStrip(float dx) {
    engine::GameObject* strip = engine::ui::FindUIObject("LevelStrip");
    engine::Vector2 from;
    if (!strip || !engine::ui::ScreenPositionOf(strip, from)) return false;
    // dx is in canvas units and the drag in screen pixels. With a scale factor of 2, a dx of 100
    // moves the pointer 200 pixels; without a canvas the two are taken as equal.
    float scale = 1.0f;
    if (auto* canvas = strip->GetComponentInParent<engine::Canvas>())
        if (engine::Canvas* root = canvas->rootCanvas()) scale = root->scaleFactor();
    engine::ui::Drag(from, {from.x + dx * scale, from.y}, 8);
    return true;
}

bool GameHarness::IsShown(std::string_view name) const {
    engine::GameObject* go = engine::ui::FindUIObject(name);
    // Tests activity up the hierarchy and nothing else, so an object that is transparent or off
    // the screen still counts as shown.
    return go && go->activeInHierarchy();
}

std::string GameHarness::TextOf(std::string_view name) const {
    engine::GameObject* go = engine::ui::FindUIObject(name);
    if (!go) return {};
    // The object's own text comes before a child's, so a button's name is enough to read its
    // label. An empty result can mean a missing object, one without text, or an empty text.
    if (auto* text = go->GetComponent<engine::Text>()) return text->text();
    if (auto* text = go->GetComponentInChildren<engine::Text>()) return text->text();
    return {};
}

void GameHarness::StepSeconds(float seconds) {
    Step(static_cast<int>(seconds / _options.FixedStep + 0.5f));
}

bool GameHarness::StepUntil(const std::function<bool()>& until, float maxSeconds) {
    const auto frames = static_cast<int>(maxSeconds / _options.FixedStep + 0.5f);
    for (int i = 0; i < frames; ++i) {
        // Checked before each frame, so a condition that already holds costs no time. The check
        // after the loop covers the last frame, and a limit of zero still tests once.
        if (until()) return true;
        Step(1);
    }
    return until();
}

void GameHarness::GoToMainMenu() {
    // The taps planned for the level end with it: on the menu they would land on the footballer's
    // preview and switch the team.
    _plannedTaps.clear();
    _nextTap = 0;
    if (UI::GameUIManager* ui = _scene.UIManager) ui->MainMenuButtonClicked();
}

}  // namespace Scenes
