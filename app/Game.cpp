#include "app/Game.h"

#ifdef PD_DEBUG_PANEL
#include "app/DebugPanel.h"
#endif

#include "app/DevTools.h"
#include "app/Replay.h"
#include "app/RunChecks.h"
#include "app/SaveNotice.h"
#include "app/SdlTextInput.h"

#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <future>
#include <memory>
#include <string>

#include "boot/Preloader.h"
#include "boot/PreloaderScene.h"
#include "content/ContentBundles.h"
#include "content/ContentLoader.h"
#include "content/ContentServices.h"
#include "content/ContentStartup.h"
#include "content/LevelConfigLoader.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/mixer/MixerAudioBackend.h"
#include "engine/backends/GameLoop.h"
#include "engine/backends/InputQueue.h"
#include "engine/backends/curl/CurlWebRequests.h"
#include "engine/backends/ffmpeg/FfmpegVideoPlayer.h"
#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/gl/Screenshot.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/FakeWebRequests.h"
#include "engine/io/FileSystem.h"
#include "engine/io/PreferencesStore.h"
#include "engine/io/UrlOpener.h"
#include "engine/render/RenderQueue.h"
#include "engine/text/Font.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UITest.h"
#include "framework/FrameworkStartup.h"
#include "framework/Hub.h"
#include "localization/CultureManager.h"
#include "localization/LanguageTags.h"
#include "localization/LocalizationLoader.h"
#include "match/GameManager.h"
#include "meta/dailybonus/DailyBonusManager.h"
#include "meta/dailybonus/DailyBonusUI.h"
#include "meta/tutorial/TutorialManager.h"
#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileUtility.h"
#include "scenes/MatchScene.h"
#include "scenes/harness/GameHarness.h"
#include "scenes/models/Textures.h"
#include "services/NativeLogin.h"
#include "services/Prefs.h"
#include "services/Web.h"
#include "ui/GameUIManager.h"
#include "ui/RewardPopupSlot.h"
#include "ui/game/GameUISection.h"
#include "ui/leaderboards/LeaderboardSource.h"
#include "ui/leaderboards/PlayerPositions.h"

namespace app {
namespace {

// Development mode (--back-to-back): the window plays levels back to back without the menus: a won
// level goes on to the next one, a lost one is tried again, after a pause long enough to see what
// happened. It acts at the start of each frame, before the event system takes the frame's taps, just as the
// headless harness starts levels and taps between frames: the same seed, level and taps play the same here as
// there.
class LevelDirector : public engine::Component {
public:
    static constexpr int kHookOrder = engine::EventSystem::kEventsHookOrder - 10;
    int firstLevel = 0;
    std::vector<float> taps;  // seconds after the level started, for scripted screenshots

    // Frames of play since the level started; -1 before the first level.
    std::int64_t LevelFrames() const { return _started ? _levelFrames : -1; }

    void Start() override {
        _won = GM::GameManager::LevelCompleted().Subscribe(
            [this](const GM::LevelCompleteData&) { Schedule(2.5f, true); });
        _won.AddTo(this);
        _hook =
            engine::Runtime::Current().AddHook(engine::FramePhase::Events, kHookOrder, [this] { Step(); });
    }
    void OnDestroy() override {
        if (_hook) engine::Runtime::Current().RemoveHook(_hook);
    }

private:
    void Step() {
        GM::GameManager* gm = GM::GameManager::Instance();
        UI::GameUIManager* ui = UI::GameUIManager::Instance();
        if (!gm || !ui) return;
        if (!_subscribed) {
            _subscribed = true;
            gm->HealthEnded.Add(this, [this](std::int64_t) { Schedule(1.5f, false); });
            gm->LevelTimeEnded.Add(this, [this](std::int64_t) { Schedule(1.5f, false); });
        }
        if (!_started && ui->CurrentState() == UI::GameUIManager::State::MainMenu) {
            const auto& levels = ui->MainMenuLevels();
            if (levels.empty()) return;
            int index = firstLevel < static_cast<int>(levels.size()) ? firstLevel : 0;
            _started = true;
            BeginLevelClock();
            ui->LevelButtonClicked(levels[static_cast<size_t>(index)], index);
            DeliverTaps();
            return;
        }
        HandleKeys();
        if (_pending) {
            _wait -= engine::Time::unscaledDeltaTime();
            if (_wait <= 0.0f) {
                _pending = false;
                BeginLevelClock();
                if (_next)
                    GM::GameManager::LoadNextLevel();
                else
                    gm->Restart();
            }
        } else {
            _clock += _lastDelta;
        }
        _lastDelta = engine::Time::deltaTime();
        DeliverTaps();
        // Back at the menu after the last level: start again from the first (not while the move
        // into the first level still runs, which keeps the menu's state).
        if (_started && ui->CurrentState() == UI::GameUIManager::State::MainMenu && !_pending &&
            !ui->IsTransitionRunning()) {
            firstLevel = 0;
            _started = false;
        }
    }

    void BeginLevelClock() {
        _levelFrames = 0;
        _clock = 0.0;
        _lastDelta = engine::Time::deltaTime();
    }

    // As the harness does: a tap goes to the frame whose start is nearest to its moment, one a frame,
    // as a press on the middle of the screen.
    void DeliverTaps() {
        const double now = _clock + 0.5 * static_cast<double>(engine::Time::deltaTime());
        if (_nextTap < taps.size() && static_cast<double>(taps[_nextTap]) <= now) {
            ++_nextTap;
            const engine::Vector2 centre{static_cast<float>(engine::Application::screenWidth()) * 0.5f,
                                         static_cast<float>(engine::Application::screenHeight()) * 0.5f};
            engine::EventSystem& events = engine::EventSystem::current();
            events.Enqueue({engine::PointerInput::Down, 0, centre});
            events.Enqueue({engine::PointerInput::Up, 0, centre});
        }
        ++_levelFrames;
    }

    void Schedule(float seconds, bool next) {
        _pending = true;
        _next = next;
        _wait = seconds;
    }

    // Only this frame's presses: one press, one action.
    void HandleKeys() {
        const auto& input = engine::InputQueue::Get();
        using Key = engine::KeyEvent::Key;
        for (char c : input.frameText()) {
            if (c == 'r' || c == 'R') Schedule(0.0f, false);
            if (c == 'n' || c == 'N') Schedule(0.0f, true);
        }
        if (input.Pressed(Key::Return)) Schedule(0.0f, false);
        if (input.Pressed(Key::Right)) Schedule(0.0f, true);
    }

    SignalsFramework::Subscription _won;
    int _hook = 0;
    bool _subscribed = false;
    bool _started = false;
    bool _pending = false;
    bool _next = false;
    float _wait = 0.0f;
    double _clock = 0.0;  // seconds of play before this frame
    float _lastDelta = 0.0f;
    std::int64_t _levelFrames = 0;
    size_t _nextTap = 0;
};

// Made-up avatars for the made-up league: a shirt on a round crest, in colours from the upload id.
std::string PaintedAvatarPng(const std::string& uploadId) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : uploadId)
        h = (h ^ c) * 16777619u;
    static constexpr std::uint8_t kColours[][3] = {{215, 38, 48}, {31, 78, 180},  {242, 193, 46},
                                                   {20, 140, 80}, {240, 124, 30}, {107, 46, 158},
                                                   {30, 30, 30},  {0, 150, 170}};
    const auto& back = kColours[h % 8];
    const auto& shirt = kColours[(h % 8 + 1 + (h / 8) % 7) % 8];  // never the crest's own colour
    const bool stripes = (h >> 12) & 1;
    constexpr int kSize = 96;
    std::vector<std::uint8_t> px(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float fx = (static_cast<float>(x) + 0.5f) / kSize - 0.5f;
            const float fy = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
            const float r = std::sqrt(fx * fx + fy * fy);
            const std::uint8_t* c = back;
            // The shirt: a body with two sleeves.
            const bool body = std::fabs(fx) < 0.2f && fy > -0.24f && fy < 0.3f;
            const bool sleeves = std::fabs(fx) < 0.34f && fy > -0.24f && fy < -0.06f;
            const std::uint8_t white[3] = {250, 250, 245};
            if (body || sleeves)
                c = (stripes && body && static_cast<int>((fx + 0.5f) * 10) % 2) ? white : shirt;
            const size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4;
            px[i] = c[0];
            px[i + 1] = c[1];
            px[i + 2] = c[2];
            px[i + 3] = r < 0.5f ? 255 : 0;
        }
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, kSize, kSize, 4, px.data(), kSize * 4);
    return out;
}

// Development: the leaderboards of a made-up league, as if the platform login had worked, with the
// player 12th of all time and 4th this week.
void ShowMadeUpLeaderboards() {
    using UI::Leaderboards::LeaderboardSelection;
    constexpr std::int64_t kRank = 12, kWeeklyRank = 4;
    auto source = std::make_shared<UI::Leaderboards::FakeLeaderboardSource>(100, kRank, kWeeklyRank);
    PlayerControl::PlayerProfile::SetLongValue(
        "Points", source->Ranking(LeaderboardSelection::Global).all[kRank - 1].points, true);
    const std::string name = PlayerControl::PlayerProfile::GetStringValue("TeamName").value_or("");
    if (name.find_first_not_of(" \t") == std::string::npos || name == "Player")
        PlayerControl::PlayerProfile::SetStringValue("TeamName", std::string("Pitch Dash FC"), true);
    UI::Leaderboards::LeaderboardSource::Use(source);
    // Its avatars come down the same queue and client calls as real ones, from a made-up host.
    auto web = std::make_shared<engine::FakeWebRequests>();
    for (auto selection : {LeaderboardSelection::Global, LeaderboardSelection::Weekly})
        for (const auto& e : source->Ranking(selection).all)
            if (!e.avatarId.empty())
                web->SetBody(UI::Leaderboards::FakeLeaderboardSource::AvatarUrl(e.avatarId),
                             PaintedAvatarPng(e.avatarId));
    Integration::Web::Use(web);
    UI::Leaderboards::PlayerPositions::SetCurrentPosition(kRank);
    UI::Leaderboards::PlayerPositions::SetCurrentWeeklyPosition(kWeeklyRank);
    Integration::NativeLogin::OnLoginSuccess();
    engine::ui::Press("LeaderboardButton");
}

// The game as a player starts it: the main menu. With a level chosen (--level, or a --screen that
// needs one) it presses that level as a player would, taps the tap area at the given moments, and
// drives the game to the screen asked for, so that a screenshot shows it. Like LevelDirector it acts
// at the start of each frame, before the event system takes the frame's taps.
class ScreenDirector : public engine::Component {
public:
    static constexpr int kHookOrder = engine::EventSystem::kEventsHookOrder - 10;
    int level = -1;  // 0-based; -1: stay on the menu
    std::string screen;
    std::vector<float> taps;

    // Frames since the screen asked for began: the level's play, or the menu's.
    std::int64_t LevelFrames() const { return _counting ? _frames : -1; }

    void Start() override {
        _hook =
            engine::Runtime::Current().AddHook(engine::FramePhase::Events, kHookOrder, [this] { Step(); });
        _levelStart = Data::Hub::LevelButtonClicked().Subscribe([this] {
            _counting = true;
            _frames = 0;
            _clock = 0.0;
            _nextTap = 0;
        });
        _levelStart.AddTo(this);
    }
    void OnDestroy() override {
        if (_hook) engine::Runtime::Current().RemoveHook(_hook);
    }

private:
    void Step() {
        UI::GameUIManager* ui = UI::GameUIManager::Instance();
        GM::GameManager* gm = GM::GameManager::Instance();
        if (!ui || !gm) return;
        if (level < 0) {
            MenuScreenStep();
            // The map of a player well on the way: levels 1 to 17 won with three to five stars.
            if (screen == "map" && !_mapReady && !ui->MainMenuLevels().empty()) {
                _mapReady = true;
                constexpr std::int64_t kReached = 17;
                for (std::int64_t i = 0; i < kReached; ++i)
                    PlayerControl::PlayerProfile::SetLongValue(
                        PlayerControl::PlayerProfileUtility::CachedStarsPerLevel(i), 3 + (i * 7 % 3));
                PlayerControl::PlayerProfile::SetLongValue("CurrentLevel", kReached);
                ui->InitMainMenuSection(ui->MainMenuLevels());
            }
            // The stats and the settings: opened from the menu's buttons once it shows, for a
            // player with a name and a few levels behind them.
            if ((screen == "stats" || screen == "settings") && !_overlayOpened && _frames >= 10) {
                _overlayOpened = true;
                if (screen == "stats") {
                    PlayerControl::PlayerProfile::SetStringValue("TeamName", std::string("Dash United"),
                                                                 true);
                    PlayerControl::PlayerProfile::SetLongValue("Points", 12840, true);
                    PlayerControl::PlayerProfile::SetLongValue("SoftCurrency", 2350, true);
                }
                engine::ui::Press(screen == "stats" ? "StatsButton" : "SettingsButton");
            }
            // The daily bonus: spun once it has faded in, so the picture shows the prize.
            if (screen == "daily-bonus" && !_spun && DailyBonus::DailyBonusUI::IsVisible() &&
                (_bonusTime += engine::Time::unscaledDeltaTime()) > 0.6f)
                _spun = engine::ui::Press("SpinButton");
            // The menu: counted from its first frame.
            _counting = true;
            ++_frames;
            return;
        }
        if (!_pressed) {
            if (ui->MainMenuLevels().empty()) return;
            const auto& levels = ui->MainMenuLevels();
            const size_t index = static_cast<size_t>(level) < levels.size() ? static_cast<size_t>(level) : 0;
            _pressed = true;
            ui->LevelButtonClicked(levels[index], static_cast<std::int64_t>(index));
            return;
        }
        if (!_counting) return;
        const double now = _clock + 0.5 * static_cast<double>(engine::Time::deltaTime());
        if (_nextTap < taps.size() && static_cast<double>(taps[_nextTap]) <= now) {
            ++_nextTap;
            ui->ClickableArea_PointerDown();
        }
        _clock += engine::Time::deltaTime();
        ++_frames;
        // The time offer: once the clock runs, let it run out at once.
        if (screen == "continue-time" && gm->UserActionPerformed() && !_timeCut &&
            gm->CurrentState() == GM::GameManager::State::GameRunning) {
            _timeCut = true;
            gm->SetLevelTime(0.0f);
        }
        // The interstitial: press Next on the reward popup once it has settled.
        if (screen == "interstitial" && !_nexted) {
            UI::Game::GameUISection* section = ui->GameSection();
            UI::Game::RewardPopupSlot* popup = section ? section->RewardPopup() : nullptr;
            // The popup blocks touches while it presents itself: press again until Next takes it.
            if (popup && popup->IsShowing() && (_rewardTime += engine::Time::unscaledDeltaTime()) > 1.0f)
                _nexted = engine::ui::Press("NextButton");
        }
    }

    // The screens over the main menu, once it has settled.
    void MenuScreenStep() {
        if (_menuScreenDone) return;
        if (screen == "leaderboard" && _frames == 30) {
            _menuScreenDone = true;
            ShowMadeUpLeaderboards();
        } else if (screen == "not-logged-in" && _frames == 30) {
            _menuScreenDone = true;
            engine::ui::Press("LeaderboardButton");
        } else if (screen == "weekly" && _frames == 95) {
            _menuScreenDone = true;
            // A closed week's final position, as the backend would hand it over, for a player with
            // some points to their name.
            if (PlayerControl::PlayerProfile::GetLongValue("Points") == 0)
                PlayerControl::PlayerProfile::SetLongValue("Points", 18450, true);
            PlayerControl::PlayerProfile::SetLongValue("lastWeeklyPosition", 7, true);
        }
    }

    SignalsFramework::Subscription _levelStart;
    bool _menuScreenDone = false;
    int _hook = 0;
    bool _pressed = false;
    bool _counting = false;
    bool _timeCut = false;
    bool _mapReady = false;
    bool _overlayOpened = false;
    bool _nexted = false;
    bool _spun = false;
    float _rewardTime = 0.0f;
    float _bonusTime = 0.0f;
    double _clock = 0.0;
    std::int64_t _frames = 0;
    size_t _nextTap = 0;
};

void UsePersistentServices(const std::filesystem::path& dataDir) {
    if (!dataDir.empty()) engine::FileSystem::SetPersistentDataPath(dataDir);
    // With a data dir of its own, a run keeps its preferences there too, apart from the player's.
    auto prefs = dataDir.empty() ? std::make_shared<engine::PreferencesStore>()
                                 : std::make_shared<engine::PreferencesStore>(dataDir / "preferences.json");
    Integration::Prefs::Use(prefs);
    AssetBundles::ContentServices::SetPreferencesProvider(
        []() -> engine::IPreferencesStore& { return Integration::Prefs::Store(); });
}

bool MenuScreen(const std::string& screen) {
    for (const char* s :
         {"", "menu", "map", "stats", "settings", "daily-bonus", "leaderboard", "not-logged-in", "weekly"})
        if (screen == s) return true;
    return false;
}

// Frames of a scripted screenshot run that may pass before its level has started.
constexpr int kBootFramesAllowed = 600;

}  // namespace

int RunGame(const AppOptions& o) {
    const bool shot = !o.screenshot.empty();
    if (shot) {
        // Checked before anything is rendered, so a bad path fails at once with the reason.
        if (std::string why = CannotWriteFile(o.screenshot); !why.empty()) {
            std::fprintf(stderr, "pitchdash: cannot write the screenshot to %s: %s\n", o.screenshot.c_str(),
                         why.c_str());
            return 1;
        }
    }
    engine::Runtime rt(o.seed.value_or(kDefaultSeed));
    engine::Application::SetHeadless(false);
    // The physics steps as the headless harness does, so that a line of play lands the same here.
    engine::Time::SetFixedDeltaTime(Scenes::HarnessOptions{}.FixedStep);
    // A screenshot is not the player's game: it keeps a profile of its own unless told where.
    std::unique_ptr<ThrowAwayDataDir> scratch;
    std::filesystem::path dataDir = o.dataDir;
    if (shot && dataDir.empty()) {
        scratch = std::make_unique<ThrowAwayDataDir>();
        dataDir = scratch->path();
    }
    UsePersistentServices(dataDir);
    // Links (the terms, the store page) open in the desktop's browser; a screenshot opens none.
    if (!shot) engine::Url::SetOpener(std::make_shared<engine::SpawnUrlOpener>());
    // Downloads (avatars) go through libcurl, advanced once a frame on this thread.
    Integration::Web::Use(std::make_shared<engine::CurlWebRequests>());
    // The banners' clips play through FFmpeg.
    engine::FfmpegVideoPlayer::Install();
    if (!StartDevelopmentTools(o)) return 1;
    Utility::AddFrameworkStartupHooks(rt);
    AssetBundles::AddContentStartupHooks(rt);

    if (!o.language.empty()) {
        if (!Localization::LocalizationLoader::LoadCheckCulture(o.language)) {
            std::string shipped;
            for (const std::string& c : Localization::LocalizationLoader::ShippedCultures())
                shipped += " " + c;
            std::fprintf(stderr, "pitchdash: no texts in '%s'; the game ships:%s\n", o.language.c_str(),
                         shipped.c_str());
            return 2;
        }
        Localization::CultureManager::SetLanguage(o.language);
    }
    // The loading screen's text is drawn before the interface exists: its fonts follow the culture too.
    engine::FontLibrary::Get().SetLanguage(
        Localization::LanguageTagOf(Localization::CultureManager::CurrentCulture()));
    // The content is read on a thread of its own while the window and its GL driver come up (the
    // reading touches nothing of the runtime's). A run that names a level waits for it here, so that
    // a level the game lacks is refused before any window opens.
    std::future<Configs::LoadedContent> loading = std::async(std::launch::async, Configs::LoadShippedContent);
    // The pitch's textures too, which the main scene paints otherwise in its first frame (joined
    // when the run ends, at the latest).
    std::future<void> painting = std::async(std::launch::async, Models::Textures::PaintAheadOfUse);
    std::shared_ptr<const Configs::GameConfig> config;
    // False with the reason told when the content cannot be used.
    auto takeContent = [&loading, &config, &o]() -> int {
        Configs::LoadedContent content = loading.get();
        if (!content.Game) {
            std::fprintf(stderr, "pitchdash: the game's content cannot be loaded:\n");
            for (const auto& p : content.Report.Problems())
                std::fprintf(stderr, "  %s %s: %s\n", p.File.c_str(), p.Pointer.c_str(), p.Reason.c_str());
            return 1;
        }
        config = content.Game;
        const int levelCount = static_cast<int>(config->Levels.size());
        if (o.level > levelCount) {
            std::fprintf(stderr, "pitchdash: there is no level %d (the game has %d)\n", o.level, levelCount);
            return 2;
        }
        return 0;
    };
    if (o.level > 0)
        if (int code = takeContent(); code != 0) return code;

    const std::string saveProblem =
        CannotWriteInto(engine::FileSystem::PersistentDataPath() / PlayerControl::PlayerProfile::DirName);

    int firstLevel = o.level > 0 ? o.level - 1 : 0;
    std::vector<float> taps = o.taps;
    // Taps that make each screen happen (the screenshots of docs/).
    const std::string screen = o.screen;
    if (taps.empty()) {
        if (screen == "hud") taps = {0.85f, 1.25f, 1.75f};
        if (screen == "continue-health") taps = {0.5f, 1.0f};
        if (screen == "continue-time") taps = {0.5f};
        if (screen == "reward" || screen == "interstitial") taps = {0.5f, 1.8f};
    }
    // The HUD's picture needs a level with passes enough for a combo.
    const int chosen = o.level > 0 ? o.level - 1 : (MenuScreen(screen) ? -1 : (screen == "hud" ? 4 : 0));
    // A screenshot without a level or a screen pictures level 1, as it always has.
    const int pressed = chosen < 0 && shot && screen.empty() ? 0 : chosen;
    engine::Ref<LevelDirector> director;
    engine::Ref<ScreenDirector> screens;
    engine::Ref<SaveNotice> notice;
    engine::SceneManager::SetBuildList({
        {"Preloader", Preloading::BuildPreloaderScene},
        {"Main",
         [&, firstLevel, taps, pressed, screen, shot](engine::Scene&) {
             // A run that picks its own level or screen plays it plainly, without the tutorial and
             // the daily bonus (unless one of them is the picture); the profile is not touched.
             const bool ownPick = pressed >= 0 || !screen.empty() || o.backToBack;
             if (ownPick && screen != "tutorial") Tutorial::TutorialManager::SkipForThisRun();
             if (ownPick && screen != "daily-bonus") DailyBonus::DailyBonusManager::HoldBackForThisRun();
             Scenes::BuildMatchScene(config);
             // Every attempt played is kept; a screenshot or a replay's playback is not one.
             if (!shot && o.replay.empty())
                 RecordWindowAttempts(engine::FileSystem::PersistentDataPath(), o.seed.value_or(kDefaultSeed),
                                      Scenes::HarnessOptions{}.FixedStep);
             if (o.backToBack) {
                 engine::GameObject* run = engine::GameObject::Create("LevelDirector");
                 auto* d = run->AddComponent<LevelDirector>();
                 d->firstLevel = firstLevel;
                 d->taps = taps;
                 director = d;
                 SaveNotice* n = run->AddComponent<SaveNotice>();
                 n->knownProblem = saveProblem;
                 notice = n;
                 return;
             }
             engine::GameObject* run = engine::GameObject::Create("ScreenDirector");
             auto* d = run->AddComponent<ScreenDirector>();
             d->level = pressed;
             d->screen = screen;
             d->taps = taps;
             screens = d;
             SaveNotice* n = run->AddComponent<SaveNotice>();
             n->knownProblem = saveProblem;
             notice = n;
         }},
    });

    engine::GameLoopOptions loop;
    loop.window.width = o.width;
    loop.window.height = o.height;
    loop.window.title = "Pitch Dash";
    // A window is for a player to see: without a display the caller does something visible instead.
    loop.window.offscreenFallback = shot;
    // A screenshot is taken this many frames into the level, however long the boot took.
    const int shotFrame =
        o.screenshotLevelFrame > 0 ? o.screenshotLevelFrame : (o.frames > 0 ? o.frames : 120);
    if (shot) {
        loop.window.offscreen = true;
        loop.fixedDeltaTime = 1.0f / 60.0f;
        loop.limitFrameRate = false;
        loop.maxFrames = shotFrame + kBootFramesAllowed;
    } else if (o.frames > 0) {
        loop.maxFrames = o.frames;
    }
    // The boot's frames are not paced, so play starts sooner; a second at most, should it hang.
    loop.unpaced = [] {
        return Preloading::Preloader::IsActive() && engine::Time::realtimeSinceStartup() < 1.0f;
    };
    loop.onPointer = [](const engine::PointerEvent& e) {
#ifdef PD_DEBUG_PANEL
        // A press on the open debug panel is the panel's, not a tap of the game.
        if (DebugPanel* panel = DebugPanel::Current(); panel && panel->Takes(e)) return;
#endif
        engine::EventSystem::current().Enqueue(
            {static_cast<engine::PointerInput::Type>(e.type), e.pointerId, e.position});
    };
    // Keys and typed text go to the UI too, for the focused input field; the two key lists match.
    static_assert(static_cast<int>(engine::KeyEvent::Key::F1) ==
                  static_cast<int>(engine::UIKeyInput::Key::F1));
    loop.onKey = [](const engine::KeyEvent& e) {
#ifdef PD_DEBUG_PANEL
        if (DebugPanel* panel = DebugPanel::Current(); panel && panel->wantsKeyboard()) return;
#endif
        engine::EventSystem::current().EnqueueKey(
            {static_cast<engine::UIKeyInput::Key>(e.key), e.down, e.repeat});
    };
    engine::GLRenderer* renderer = nullptr;
    double windowMs = -1.0, colourMs = -1.0;
    int status = 0;
    loop.onStart = [&](engine::Window& window, engine::GLRenderer& r) {
        windowMs = MillisecondsSinceLaunch();
        renderer = &r;
        // The loading screen's ground at once: the first scene frame (fonts, textures, the driver
        // compiling its first shaders) takes a few tens of milliseconds more.
        r.ClearScreen(Preloading::kSplashColor);
        window.SwapBuffers();
        colourMs = MillisecondsSinceLaunch();
#ifdef PD_DEBUG_PANEL
        DebugPanel::Install(o.debugPanel);
#endif
        engine::SetTextInputPlatform(std::make_shared<app::SdlTextInput>());
        engine::Runtime::Current().AddHook(
            engine::FramePhase::Events, engine::GameLoopOptions::kInputHookOrder + 1, [] {
                const std::string& typed = engine::InputQueue::Get().frameText();
                if (!typed.empty()) engine::EventSystem::current().EnqueueText(typed);
            });
        engine::UIRenderer::SetSubmitFunction(
            [](const engine::UIDrawList& list, const engine::Matrix4x4* world) {
                engine::RenderQueue::Get().SubmitUI(list, world);
            });
        engine::Text::SetMeasureFunction([](const engine::TextMeasureRequest& r) {
            return engine::MeasureText(r.text, r.font, r.fontSize, r.bold, r.lineSpacing, r.maxWidth);
        });
        if (!o.configBundle.empty()) {
            auto bundle = AssetBundles::LoadGameConfigBundleFromFile(o.configBundle);
            if (bundle.Ok())
                Integration::LevelConfigLoader::OnGameConfigBundleReceived(bundle.Value);
            else
                engine::Log::Error("The bundle " + o.configBundle + " cannot be used: " + bundle.Error);
        }
        // Read by now as a rule: the window takes longer.
        if (loading.valid()) {
            if (int code = takeContent(); code != 0) {
                status = code;
                engine::Application::Quit();
                return;
            }
        }
        engine::SceneManager::LoadScene(0);
    };
    std::string failure;
    bool checkedSounds = false;
    double firstFrameMs = -1.0, menuMs = -1.0;
    loop.onFrame = [&](int frame) {
        if (frame == 1) firstFrameMs = MillisecondsSinceLaunch();
        // The sound device opens once the first picture is up (opening it can take a while).
        // Screenshots stay silent unless the sound is being checked; a window plays through
        // SDL_mixer, or silently without a device.
        if (frame == 2 && (!shot || StrictAssets()))
            engine::AudioManager::SetBackend(std::make_unique<engine::MixerAudioBackend>());
        // The menu's banner opens a clip in its first frame: the decoder's libraries are mapped
        // meanwhile, off the main thread.
        if (frame == 2) engine::FfmpegVideoPlayer::PreloadModule();
        // The preloader lets go a frame before the main scene is built: this is its first drawn frame.
        if (menuMs < 0.0 && !Preloading::Preloader::IsActive())
            if (const engine::Scene* active = engine::SceneManager::GetActiveScene();
                active && active->buildIndex() == 1)
                menuMs = MillisecondsSinceLaunch();
        std::int64_t played = -1;
        if (LevelDirector* d = director.get()) played = d->LevelFrames();
        if (ScreenDirector* d = screens.get()) played = d->LevelFrames();
        if (played < 1) return;
        if (!checkedSounds) {
            checkedSounds = true;
            if (firstFrameMs >= 0.0)
                std::fprintf(stderr,
                             "startup: window %.1f ms, its colour %.1f ms, first frame %.1f ms, first frame "
                             "of the main "
                             "scene %.1f ms, first frame of play %.1f ms after launch\n",
                             windowMs, colourMs, firstFrameMs, menuMs, MillisecondsSinceLaunch());
            if (!CheckBuiltInSounds()) {
                status = 1;
                engine::Application::Quit();
                return;
            }
        }
        if (shot && played >= shotFrame) {
            if (!engine::Screenshot::CaptureToPng(*renderer, o.screenshot, &failure)) {
                status = 1;
            } else {
                std::printf("pitchdash: screenshot written to %s\n", o.screenshot.c_str());
            }
            engine::Application::Quit();
        }
    };

    std::string error;
    int code = engine::RunGameLoop(loop, &error);
    // Closing the window quits through pause already; a run that ended by its frame count saves here.
    engine::Application::Quit();
    if (code != 0) {
        if (!shot && error.rfind(engine::Window::kNoDisplay, 0) == 0) return kNoDisplayExit;
        std::fprintf(stderr, "pitchdash: %s\n", error.c_str());
        return code;
    }
    if (!failure.empty()) std::fprintf(stderr, "pitchdash: the screenshot failed: %s\n", failure.c_str());
    if (shot && status == 0 && !checkedSounds) {
        std::fprintf(stderr, "pitchdash: the level did not start; no screenshot was written\n");
        status = 1;
    }
    if (std::string why = PlayerControl::PlayerProfile::SaveProblem(); !why.empty() && status == 0) {
        // Said once: the notice has told the terminal too when it showed.
        if (!(notice && notice->Shown()))
            std::fprintf(stderr, "pitchdash: progress is not being saved: %s\n", why.c_str());
        // A scripted run fails; a player was told on screen and keeps playing.
        if (shot) status = 1;
    }
    return status;
}

}  // namespace app
