#include "app/Game.h"

#include <cstdio>
#include <memory>
#include <string>

#include "content/ContentBundles.h"
#include "content/ContentLoader.h"
#include "content/ContentServices.h"
#include "content/ContentStartup.h"
#include "content/LevelConfigLoader.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/mixer/MixerAudioBackend.h"
#include "engine/backends/GameLoop.h"
#include "engine/backends/InputQueue.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/FileSystem.h"
#include "engine/io/PreferencesStore.h"
#include "engine/render/RenderQueue.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UITest.h"
#include "framework/FrameworkStartup.h"
#include "framework/Hub.h"
#include "match/GameManager.h"
#include "profile/boot/PreloaderScene.h"
#include "scenes/MatchScene.h"
#include "services/Prefs.h"
#include "ui/GameUIManager.h"
#include "ui/RewardPopupSlot.h"
#include "ui/game/GameUISection.h"

namespace app {
namespace {

// Development mode (--back-to-back): the window plays levels one after another without the menus: a
// won level goes on to the next one, a lost one is tried again, after a pause long enough to see
// what happened.
class LevelDirector : public engine::Component {
public:
    int firstLevel = 0;
    std::vector<float> taps;  // seconds after the level started, for scripted screenshots

    void Start() override {
        _won = GM::GameManager::LevelCompleted().Subscribe(
            [this](const GM::LevelCompleteData&) { Schedule(2.5f, true); });
        _won.AddTo(this);
    }

    void Update() override {
        GM::GameManager* gm = GM::GameManager::Instance();
        UI::GameUIManager* ui = UI::GameUIManager::Instance();
        if (!gm || !ui) return;
        if (!_subscribed) {
            _subscribed = true;
            gm->HealthEnded.Add([this](std::int64_t) { Schedule(1.5f, false); });
            gm->LevelTimeEnded.Add([this](std::int64_t) { Schedule(1.5f, false); });
        }
        if (!_started && ui->CurrentState() == UI::GameUIManager::State::MainMenu) {
            const auto& levels = ui->MainMenuLevels();
            if (levels.empty()) return;
            int index = firstLevel < static_cast<int>(levels.size()) ? firstLevel : 0;
            _started = true;
            _levelTime = 0.0f;
            ui->LevelButtonClicked(levels[static_cast<size_t>(index)], index);
            return;
        }
        _levelTime += engine::Time::deltaTime();
        while (_nextTap < taps.size() && _levelTime + 1e-4f >= taps[_nextTap]) {
            ++_nextTap;
            ui->ClickableArea_PointerDown();
        }
        HandleKeys(gm);
        if (_pending) {
            _wait -= engine::Time::unscaledDeltaTime();
            if (_wait <= 0.0f) {
                _pending = false;
                _levelTime = 0.0f;
                if (_next)
                    GM::GameManager::LoadNextLevel();
                else
                    gm->Restart();
            }
        }
        // Back at the menu after the last level: start again from the first.
        if (_started && ui->CurrentState() == UI::GameUIManager::State::MainMenu && !_pending) {
            firstLevel = 0;
            _started = false;
        }
    }

private:
    void Schedule(float seconds, bool next) {
        _pending = true;
        _next = next;
        _wait = seconds;
    }

    void HandleKeys(GM::GameManager* gm) {
        auto& input = engine::InputQueue::Get();
        for (char c : input.text()) {
            if (c == 'r' || c == 'R') Schedule(0.0f, false);
            if (c == 'n' || c == 'N') Schedule(0.0f, true);
        }
        for (const auto& k : input.keys()) {
            if (!k.down) continue;
            if (k.key == engine::KeyEvent::Key::Return) Schedule(0.0f, false);
            if (k.key == engine::KeyEvent::Key::Right) Schedule(0.0f, true);
        }
        (void)gm;
    }

    SignalsFramework::Subscription _won;
    bool _subscribed = false;
    bool _started = false;
    bool _pending = false;
    bool _next = false;
    float _wait = 0.0f;
    float _levelTime = 0.0f;
    size_t _nextTap = 0;
};

// Starts the chosen level from the menu as a player's press would, then drives the game to the
// screen asked for (--screen) so that a screenshot shows it; taps go through the tap area.
class ScreenDirector : public engine::Component {
public:
    int level = -1;  // 0-based; -1: stay on the menu
    std::string screen;
    std::vector<float> taps;
    std::uint64_t seed = 1;

    void Start() override {
        // The level plays as in the headless runner with the same seed, so taps found there work here.
        _levelStart = Data::Hub::LevelButtonClicked().Subscribe([this] {
            engine::Random::InitState(seed);
            _levelTime = 0.0f;
            _nextTap = 0;
        });
        _levelStart.AddTo(this);
    }

    void Update() override {
        UI::GameUIManager* ui = UI::GameUIManager::Instance();
        GM::GameManager* gm = GM::GameManager::Instance();
        if (!ui || !gm) return;
        if (!_pressed) {
            if (level < 0 || screen == "menu" || ui->MainMenuLevels().empty()) return;
            const auto& levels = ui->MainMenuLevels();
            const size_t index = static_cast<size_t>(level) < levels.size() ? static_cast<size_t>(level) : 0;
            _pressed = true;
            ui->LevelButtonClicked(levels[index], static_cast<std::int64_t>(index));
            return;
        }
        if (ui->CurrentState() != UI::GameUIManager::State::Game) return;
        _levelTime += engine::Time::deltaTime();
        while (_nextTap < taps.size() && _levelTime + 1e-4f >= taps[_nextTap]) {
            ++_nextTap;
            ui->ClickableArea_PointerDown();
        }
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
            if (popup && popup->IsShowing() && (_rewardTime += engine::Time::unscaledDeltaTime()) > 1.0f) {
                _nexted = true;
                engine::ui::Press("NextButton");
            }
        }
    }

private:
    SignalsFramework::Subscription _levelStart;
    bool _nexted = false;
    float _rewardTime = 0.0f;
    bool _pressed = false;
    bool _timeCut = false;
    float _levelTime = 0.0f;
    size_t _nextTap = 0;
};

void UsePersistentServices(const AppOptions& o) {
    if (!o.dataDir.empty()) engine::FileSystem::SetPersistentDataPath(o.dataDir);
    // With a data dir of its own, a run keeps its preferences there too, apart from the player's.
    auto prefs = o.dataDir.empty() ? std::make_shared<engine::PreferencesStore>()
                                   : std::make_shared<engine::PreferencesStore>(
                                         std::filesystem::path(o.dataDir) / "preferences.json");
    Integration::Prefs::Use(prefs);
    AssetBundles::ContentServices::SetPreferencesProvider(
        []() -> engine::IPreferencesStore& { return Integration::Prefs::Store(); });
}

}  // namespace

int RunGame(const AppOptions& o) {
    engine::Runtime rt(o.seed.value_or(0x5EED5EEDULL));
    engine::Application::SetHeadless(false);
    UsePersistentServices(o);
    // Screenshots stay silent; a window plays through SDL_mixer, or silently without a device.
    if (o.screenshot.empty()) engine::AudioManager::SetBackend(std::make_unique<engine::MixerAudioBackend>());
    Utility::AddFrameworkStartupHooks(rt);
    AssetBundles::AddContentStartupHooks(rt);

    Configs::LoadedContent content = Configs::LoadShippedContent();
    if (!content.Game) {
        std::fprintf(stderr, "pitchdash: the game's content cannot be loaded:\n");
        for (const auto& p : content.Report.Problems())
            std::fprintf(stderr, "  %s %s: %s\n", p.File.c_str(), p.Pointer.c_str(), p.Reason.c_str());
        return 1;
    }
    std::shared_ptr<const Configs::GameConfig> config = content.Game;

    int firstLevel = o.level > 0 ? o.level - 1 : 0;
    std::vector<float> taps = o.taps;
    // Taps that make each screen happen on level 1 (the screenshots of docs/).
    std::string screen = o.screen;
    if (taps.empty()) {
        if (screen == "hud") taps = {0.85f, 1.25f, 1.75f};
        if (screen == "continue-health") taps = {0.5f, 1.0f};
        if (screen == "continue-time") taps = {0.5f};
        if (screen == "reward" || screen == "interstitial") taps = {0.5f, 1.8f};
    }
    const bool backToBack = o.backToBack;
    // The HUD's picture needs a level with passes enough for a combo.
    const int chosen =
        o.level > 0 ? o.level - 1 : (screen.empty() || screen == "menu" ? -1 : (screen == "hud" ? 4 : 0));
    const std::uint64_t seed = o.seed.value_or(1);
    engine::SceneManager::SetBuildList({
        {"Preloader", Preloading::BuildPreloaderScene},
        {"Main",
         [config, firstLevel, taps, backToBack, chosen, screen, seed](engine::Scene&) {
             Scenes::BuildMatchScene(config);
             if (backToBack) {
                 auto* director = engine::GameObject::Create("LevelDirector")->AddComponent<LevelDirector>();
                 director->firstLevel = firstLevel;
                 director->taps = taps;
                 return;
             }
             auto* director = engine::GameObject::Create("ScreenDirector")->AddComponent<ScreenDirector>();
             director->level = chosen;
             director->screen = screen;
             director->taps = taps;
             director->seed = seed;
         }},
    });

    engine::GameLoopOptions loop;
    loop.window.width = o.width;
    loop.window.height = o.height;
    loop.window.title = "Pitch Dash";
    if (!o.screenshot.empty()) {
        loop.window.offscreen = true;
        loop.screenshotPath = o.screenshot;
        loop.screenshotFrame = o.frames > 0 ? o.frames : 120;
        loop.fixedDeltaTime = 1.0f / 60.0f;
        loop.limitFrameRate = false;
    } else if (o.frames > 0) {
        loop.maxFrames = o.frames;
    }
    loop.onPointer = [](const engine::PointerEvent& e) {
        engine::EventSystem::current().Enqueue(
            {static_cast<engine::PointerInput::Type>(e.type), e.pointerId, e.position});
    };
    loop.onStart = [&](engine::Window&, engine::GLRenderer&) {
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
        engine::SceneManager::LoadScene(0);
    };

    std::string error;
    int code = engine::RunGameLoop(loop, &error);
    // Closing the window quits through pause already; a run that ended by its frame count saves here.
    engine::Application::Quit();
    if (code != 0) std::fprintf(stderr, "pitchdash: %s\n", error.c_str());
    return code;
}

}  // namespace app
