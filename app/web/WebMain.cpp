// The game in a browser page (the web build's executable). The page (web/index.html with web/pre.js)
// has loaded the data file and the saved files from IndexedDB before main runs; main builds the game
// as the desktop window does and hands the frames to the browser. What happens in play is told to the
// page on the console, one "pd:event {json}" line each, for the page's tests and for a person looking.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/RunChecks.h"
#include "app/SaveNotice.h"
#include "app/SdlTextInput.h"
#include "boot/Preloader.h"
#include "boot/PreloaderScene.h"
#include "content/ContentLoader.h"
#include "content/ContentServices.h"
#include "content/ContentStartup.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/mixer/MixerAudioBackend.h"
#include "engine/backends/GameLoop.h"
#include "engine/backends/InputQueue.h"
#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/web/BrowserLoop.h"
#include "engine/backends/web/BrowserStorage.h"
#include "engine/backends/web/BrowserUrlOpener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/FileSystem.h"
#include "engine/io/PreferencesStore.h"
#include "engine/io/UrlOpener.h"
#include "engine/render/RenderQueue.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UITest.h"
#include "framework/FrameworkStartup.h"
#include "framework/Hub.h"
#include "match/GameManager.h"
#include "meta/tutorial/TutorialManager.h"
#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileUtility.h"
#include "scenes/MatchScene.h"
#include "scenes/harness/GameHarness.h"
#include "services/Prefs.h"
#include "ui/GameUIManager.h"

namespace {

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

void Tell(const std::string& type, const std::string& fields = {}) {
    std::printf("pd:event {\"type\":\"%s\",\"t\":%.3f%s%s}\n", type.c_str(), emscripten_get_now() / 1000.0,
                fields.empty() ? "" : ",", fields.c_str());
    std::fflush(stdout);
}

// A tab can be closed at any moment and the desktop's saves (on pause, focus loss and quit) may
// never get a frame there: the page also saves once a level has ended, when the match has settled.
void SaveSoon();

// Tells the page what the match does: a level begun, passes and shots, goals, stars, the end.
class PageEvents : public engine::Component {
public:
    void Start() override {
        _won = GM::GameManager::LevelCompleted().Subscribe([](const GM::LevelCompleteData& d) {
            SaveSoon();
            Tell("level-won", "\"level\":" + std::to_string(d.LevelNumber + 1) +
                                  ",\"stars\":" + std::to_string(d.StarsAmount) +
                                  ",\"reward\":" + std::to_string(d.LevelReward));
        });
        _won.AddTo(this);
        _started = Data::Hub::LevelButtonClicked().Subscribe([] { Tell("level-start"); });
        _started.AddTo(this);
        _hook = engine::Runtime::Current().AddHook(
            engine::FramePhase::Events, engine::EventSystem::kEventsHookOrder - 10, [this] { Step(); });
    }
    void OnDestroy() override {
        if (_hook) engine::Runtime::Current().RemoveHook(_hook);
    }

private:
    void Step() {
        GM::GameManager* gm = GM::GameManager::Instance();
        if (!gm || _subscribed) return;
        _subscribed = true;
        gm->LevelLoaded.Add(this, [] { Tell("level-loaded"); });
        gm->PassStarted.Add(this, [](bool) { Tell("pass"); });
        gm->PassCompleted.Add(this, [](float) { Tell("pass-received"); });
        gm->ShootStarted.Add(this, [](bool) { Tell("shot"); });
        gm->GoalScored.Add(this, [] { Tell("goal"); });
        gm->StarCollected.Add(this, [](std::int64_t n) { Tell("star", "\"count\":" + std::to_string(n)); });
        gm->HealthEnded.Add(this, [](std::int64_t) {
            SaveSoon();
            Tell("level-lost", "\"reason\":\"health\"");
        });
        gm->LevelTimeEnded.Add(this, [](std::int64_t) {
            SaveSoon();
            Tell("level-lost", "\"reason\":\"time\"");
        });
    }

    SignalsFramework::Subscription _won, _started;
    int _hook = 0;
    bool _subscribed = false;
};

// Everything the frames use; made once and kept for the page's life.
struct WebGame {
    engine::Runtime runtime{app::kDefaultSeed};
    std::shared_ptr<const Configs::GameConfig> config;
    int saveInFrames = -1;
    int tutorialStep = 0;
    int startLevel = 0;  // ?level=N: straight into level N from the menu (for measuring)
    bool startPressed = false;
    bool menuTold = false;
    bool playTold = false;
    std::int64_t lastLevelFrame = -1;
};

WebGame* g_game = nullptr;

void SaveSoon() {
    if (g_game) g_game->saveInFrames = 2;
}

}  // namespace

// For the page: where a press reaches the named UI element (its centre, or where it shows when
// partly covered), in pixels of the canvas from its top-left, as "x,y"; empty when it is not on screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pd_element_point(const char* name) {
    static std::string out;
    out.clear();
    engine::GameObject* go = engine::ui::FindUIObject(name);
    if (!go) return out.c_str();
    static constexpr float kSpots[] = {0.5f, 1.0f / 6, 5.0f / 6, 2.0f / 6, 4.0f / 6};
    for (float sy : kSpots) {
        for (float sx : kSpots) {
            engine::Vector2 p;
            if (!engine::ui::ScreenPositionAt(go, {sx, sy}, p)) continue;
            engine::RaycastResult hit;
            engine::EventSystem::current().Raycast(p, hit);
            engine::GameObject* hitGo = hit.gameObject.get();
            if (hitGo && hitGo->transform()->IsChildOf(go->transform())) {
                // Screen points are drawable pixels from the bottom-left.
                const double h = engine::Application::screenHeight();
                out = std::to_string(p.x) + "," + std::to_string(h - p.y);
                return out.c_str();
            }
        }
    }
    return out.c_str();
}

// For the page: the saved progress and the frame times, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pd_status() {
    static std::string out;
    const engine::BrowserFrameStats& f = engine::GetBrowserFrameStats();
    const bool ready = PlayerControl::PlayerProfile::Instance() != nullptr;
    const long long level = ready ? PlayerControl::PlayerProfile::GetLongValue("CurrentLevel") : -1;
    const long long stars1 = ready ? PlayerControl::PlayerProfile::GetLongValue(
                                         PlayerControl::PlayerProfileUtility::CachedStarsPerLevel(0))
                                   : -1;
    out = "{\"screen\":\"" + std::to_string(engine::Application::screenWidth()) + "x" +
          std::to_string(engine::Application::screenHeight()) + "\",\"frames\":" + std::to_string(f.frames) +
          ",\"frameMs\":" + std::to_string(f.lastMs) + ",\"meanFrameMs\":" + std::to_string(f.meanMs) +
          ",\"maxFrameMs\":" + std::to_string(f.maxMs) + ",\"currentLevel\":" + std::to_string(level) +
          ",\"level1Stars\":" + std::to_string(stars1) +
          ",\"saveProblem\":" + Quote(PlayerControl::PlayerProfile::SaveProblem()) +
          ",\"storageProblem\":" + Quote(engine::BrowserStorage::Problem()) +
          ",\"storageFlushes\":" + std::to_string(engine::BrowserStorage::Flushes()) +
          ",\"storageFailures\":" + std::to_string(engine::BrowserStorage::Failures()) +
          ",\"audio\":" + Quote(engine::AudioManager::Backend().Name()) +
          ",\"silent\":" + (engine::AudioManager::IsSilent() ? "true" : "false") +
          ",\"missingSounds\":" + std::to_string(engine::AudioManager::MissingClips().size()) +
          ",\"voices\":" + std::to_string(engine::AudioManager::ActiveVoiceCount()) + "}";
    return out.c_str();
}

// The page went out of sight (another tab, the phone's home screen, a reload or a closed tab): as an
// app sent to the background, the game pauses, and saves, at once, since no frame may follow.
extern "C" EMSCRIPTEN_KEEPALIVE void pd_page_hidden(int hidden) {
    if (g_game) engine::Application::SetPaused(hidden != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void pd_reset_frame_stats() {
    engine::ResetBrowserFrameStats();
}

int main(int argc, char** argv) {
    g_game = new WebGame();
    WebGame& game = *g_game;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--level") game.startLevel = std::atoi(argv[i + 1]);
    engine::Application::SetHeadless(false);
    // The physics steps as the desktop and headless runs do, so a line of play lands the same.
    engine::Time::SetFixedDeltaTime(Scenes::HarnessOptions{}.FixedStep);
    engine::BrowserStorage::Use();
    engine::Url::SetOpener(std::make_shared<engine::BrowserUrlOpener>());
    auto prefs = std::make_shared<engine::PreferencesStore>();
    Integration::Prefs::Use(prefs);
    AssetBundles::ContentServices::SetPreferencesProvider(
        []() -> engine::IPreferencesStore& { return Integration::Prefs::Store(); });
    Utility::AddFrameworkStartupHooks(game.runtime);
    AssetBundles::AddContentStartupHooks(game.runtime);

    Configs::LoadedContent content = Configs::LoadShippedContent();
    if (!content.Game) {
        std::fprintf(stderr, "pitchdash: the game's content cannot be loaded:\n");
        for (const auto& p : content.Report.Problems())
            std::fprintf(stderr, "  %s %s: %s\n", p.File.c_str(), p.Pointer.c_str(), p.Reason.c_str());
        Tell("failed", "\"reason\":\"content\"");
        return 1;
    }
    game.config = content.Game;
    const std::string saveProblem = app::CannotWriteInto(engine::FileSystem::PersistentDataPath() /
                                                         PlayerControl::PlayerProfile::DirName);

    engine::SceneManager::SetBuildList({
        {"Preloader", Preloading::BuildPreloaderScene},
        {"Main",
         [saveProblem](engine::Scene&) {
             Scenes::BuildMatchScene(g_game->config);
             engine::GameObject* page = engine::GameObject::Create("Page");
             page->AddComponent<PageEvents>();
             auto* notice = page->AddComponent<app::SaveNotice>();
             notice->knownProblem = saveProblem;
             notice->laterProblem = [] { return engine::BrowserStorage::Problem(); };
         }},
    });

    engine::GameLoopOptions loop;
    loop.window.title = "Pitch Dash";
    // The canvas's size on the page, which the page keeps to the window's.
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    if (cssW >= 1.0 && cssH >= 1.0) {
        loop.window.width = static_cast<int>(cssW);
        loop.window.height = static_cast<int>(cssH);
    }
    loop.onPointer = [](const engine::PointerEvent& e) {
        engine::EventSystem::current().Enqueue(
            {static_cast<engine::PointerInput::Type>(e.type), e.pointerId, e.position});
    };
    loop.onKey = [](const engine::KeyEvent& e) {
        engine::EventSystem::current().EnqueueKey(
            {static_cast<engine::UIKeyInput::Key>(e.key), e.down, e.repeat});
    };
    loop.onStart = [](engine::Window&, engine::GLRenderer&) {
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
        engine::SceneManager::LoadScene(0);
    };
    loop.onFrame = [](int frame) {
        WebGame& g = *g_game;
        if (frame == 1) Tell("first-frame");
        if (g.saveInFrames >= 0 && g.saveInFrames-- == 0) PlayerControl::PlayerProfile::SaveLocalData();
        // The sound device opens once the first picture is up; the browser lets it play from the
        // first tap (SDL resumes its audio context on the first gesture).
        if (frame == 2) engine::AudioManager::SetBackend(std::make_unique<engine::MixerAudioBackend>());
        UI::GameUIManager* ui = UI::GameUIManager::Instance();
        // Once the menu's own first frame is drawn: the preloader lets go a frame or more before
        // the menu's scene is built.
        if (!g.menuTold && !Preloading::Preloader::IsActive() && ui &&
            ui->CurrentState() == UI::GameUIManager::State::MainMenu) {
            g.menuTold = true;
            Tell("menu");
        }
        if (g.startLevel > 0 && !g.startPressed && ui && !ui->MainMenuLevels().empty()) {
            const auto& levels = ui->MainMenuLevels();
            const auto index = static_cast<std::size_t>(g.startLevel - 1) < levels.size()
                                   ? static_cast<std::size_t>(g.startLevel - 1)
                                   : 0;
            g.startPressed = true;
            ui->LevelButtonClicked(levels[index], static_cast<std::int64_t>(index));
        }
        // The guided first level: the page is told each step (it freezes for the tap that passes).
        const Tutorial::TutorialManager* tutorial = Tutorial::TutorialManager::Instance();
        const int step = tutorial ? static_cast<int>(tutorial->CurrentStep()) : 0;
        if (step != g.tutorialStep) {
            g.tutorialStep = step;
            static constexpr const char* kSteps[] = {"idle", "menu", "level", "frozen", "done"};
            Tell("tutorial",
                 std::string("\"step\":\"") + (step >= 0 && step < 5 ? kSteps[step] : "?") + "\"");
        }
        GM::GameManager* gm = GM::GameManager::Instance();
        const bool playing = gm && gm->CurrentState() == GM::GameManager::State::GameRunning;
        if (playing && !g.playTold) {
            g.playTold = true;
            Tell("play", "\"frame\":" + std::to_string(frame));
        }
        if (!playing) g.playTold = false;
    };

    std::string error;
    if (!engine::StartBrowserLoop(loop, &error)) {
        std::fprintf(stderr, "pitchdash: %s\n", error.c_str());
        Tell("failed", "\"reason\":" + Quote(error));
        return 1;
    }
    return 0;
}
