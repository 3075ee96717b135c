/*
 * Runs RunGameLoop from start to end with a small offscreen window and watches it through the
 * callbacks in GameLoopOptions. Input is injected from onFrame, either straight into InputQueue or
 * as SDL events, and the tests count what the following frames make of it. A run ends by its
 * screenshot, by Application::Quit or by maxFrames. Tests that open a window are skipped when the
 * error mentions the GL context, while another nonzero result fails them. FramePause is also
 * tested alone, with made-up clock values.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/backends/GameLoop.h"
#include "engine/backends/gl/GLRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {
// Common options for the runs. The fixed step of 0.02 s makes Time::deltaTime independent of the
// machine's speed; a test that needs real pacing sets it back to 0.
GameLoopOptions Small() {
    GameLoopOptions o;
    o.window.width = 90;
    o.window.height = 160;
    o.window.offscreen = true;
    o.window.vsync = false;
    o.fixedDeltaTime = 0.02f;
    return o;
}
}  // namespace

TEST(GameLoopTest, RunsFramesFeedsPointersAndWritesTheScreenshot) {
    auto path = std::filesystem::temp_directory_path() / "pd_loop_shot.png";
    // A picture left by an earlier run would make the exists check at the end pass by itself.
    std::filesystem::remove(path);
    GameLoopOptions o = Small();
    o.screenshotPath = path.string();
    o.screenshotFrame = 3;
    int frames = 0, pointers = 0;
    bool started = false;
    o.onStart = [&](Window& w, GLRenderer&) {
        started = true;
        EXPECT_EQ(Application::screenWidth(), w.drawableWidth());
        GameObject::Create("cam")->AddComponent<Camera>()->SetTaggedMain(true);
    };
    o.onFrame = [&](int frame) {
        frames = frame;
        // Pushed in frame 1 so that frames remain to deliver it before the screenshot ends the run
        // at frame 3.
        if (frame == 1) InputQueue::Get().PushPointer({PointerEvent::Type::Down, 0, {5, 5}, true});
    };
    o.onPointer = [&](const PointerEvent& e) { pointers += e.type == PointerEvent::Type::Down; };
    std::string error;
    int rc = RunGameLoop(o, &error);
    if (rc != 0 && error.find("GL context") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_EQ(rc, 0) << error;
    EXPECT_TRUE(started);
    EXPECT_EQ(frames, 3) << "stops after the screenshot";
    EXPECT_EQ(pointers, 1) << "the next frame's Events phase hands the pointer over";
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
}

TEST(GameLoopTest, EndsWhenTheApplicationQuits) {
    GameLoopOptions o = Small();
    int frames = 0;
    o.onFrame = [&](int frame) {
        frames = frame;
        // The frame number stays at 2 afterwards, which shows that no third onFrame follows the
        // request.
        if (frame == 2) Application::Quit();
    };
    std::string error;
    int rc = RunGameLoop(o, &error);
    if (rc != 0 && error.find("GL context") != std::string::npos) GTEST_SKIP() << error;
    EXPECT_EQ(rc, 0) << error;
    EXPECT_EQ(frames, 2);
}

namespace {
// Counts what a game reads of the frame's input, as the game's own key handling does.
class KeyReader : public Component {
public:
    int presses = 0, releases = 0;
    std::string text;
    void Update() override {
        auto& input = InputQueue::Get();
        // Polled in each Update, so a press that outlived its frame would be added again.
        presses += input.Pressed(KeyEvent::Key::Right);
        for (const KeyEvent& k : input.frameKeys())
            releases += k.key == KeyEvent::Key::Right && !k.down;
        text += input.frameText();
    }
};

// Fills only the type, key and repeat flag; the event's state field stays 0 even for a press, so
// the type alone tells down from up. SDL_PushEvent copies the event, so a local one will do.
void PushKey(uint32_t type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
}
}  // namespace

TEST(GameLoopTest, OneKeyPressThroughTheLoopIsOneActionAndEscapeIsTheBackKey) {
    GameLoopOptions o = Small();
    // The last keys are pushed in frame 7, which leaves frames to deliver them and to show up
    // anything counted twice.
    o.maxFrames = 12;
    KeyReader* reader = nullptr;
    int backs = 0, keysHandedOver = 0;
    o.onStart = [&](Window&, GLRenderer&) {
        reader = GameObject::Create("reader")->AddComponent<KeyReader>();
        Application::BackKeyPressed().Add(reader, [&] { ++backs; });
    };
    o.onFrame = [&](int frame) {
        if (frame == 2) {
            PushKey(SDL_KEYDOWN, SDLK_RIGHT);
            SDL_Event t{};
            t.type = SDL_TEXTINPUT;
            std::snprintf(t.text.text, sizeof t.text.text, "%s", "n");
            SDL_PushEvent(&t);
        }
        if (frame == 4) PushKey(SDL_KEYDOWN, SDLK_RIGHT, /*repeat=*/true);  // held down
        if (frame == 6) PushKey(SDL_KEYUP, SDLK_RIGHT);
        if (frame == 7) {
            PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
            PushKey(SDL_KEYDOWN, SDLK_ESCAPE, /*repeat=*/true);
        }
    };
    o.onKey = [&](const KeyEvent&) { ++keysHandedOver; };
    std::string error;
    int rc = RunGameLoop(o, &error);
    if (rc != 0 && error.find("GL context") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_EQ(rc, 0) << error;
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->presses, 1) << "a press is seen in one frame only, and a held key is no new press";
    EXPECT_EQ(reader->releases, 1);
    EXPECT_EQ(reader->text, "n") << "typed text too is taken once";
    EXPECT_EQ(backs, 1) << "Escape raises the back key once, through the frame's input";
    // Right down, its repeat and its release, then Escape down and its repeat: repeats reach onKey
    // too, although they count as no new press.
    EXPECT_EQ(keysHandedOver, 5);
    EXPECT_TRUE(InputQueue::Get().keys().empty()) << "nothing is left queued";
}

TEST(GameLoopTest, F1AndThePasteShortcutArriveOnceAsKeys) {
    GameLoopOptions o = Small();
    o.maxFrames = 6;
    int f1 = 0, paste = 0, other = 0;
    o.onFrame = [&](int frame) {
        if (frame != 2) return;
        PushKey(SDL_KEYDOWN, SDLK_F1);
        PushKey(SDL_KEYUP, SDLK_F1);
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_v;
        e.key.keysym.mod = KMOD_LCTRL;
        SDL_PushEvent(&e);
        PushKey(SDL_KEYDOWN, SDLK_v);  // V alone is no paste
    };
    o.onKey = [&](const KeyEvent& k) {
        // Releases are dropped, so F1 down and up count as one.
        if (!k.down) return;
        f1 += k.key == KeyEvent::Key::F1;
        paste += k.key == KeyEvent::Key::Paste;
        // Catches the plain V too, should it arrive as the press of some other key.
        other += k.key != KeyEvent::Key::F1 && k.key != KeyEvent::Key::Paste;
    };
    std::string error;
    int rc = RunGameLoop(o, &error);
    if (rc != 0 && error.find("GL context") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_EQ(rc, 0) << error;
    EXPECT_EQ(f1, 1);
    EXPECT_EQ(paste, 1);
    EXPECT_EQ(other, 0);
}

TEST(GameLoopTest, FramePauseKeepsTheRateAndDoesNotRaceToCatchUp) {
    // The time the next pause is reckoned from; FramePause moves it on. At 60 Hz the frame is due
    // at about 10.0167, so at 10.004 some 12.67 ms are left.
    double deadline = 10.0;
    // A frame that took 4 ms of a 60 Hz frame sleeps the rest.
    EXPECT_NEAR(FramePause(10.004, 60.0, &deadline), 1.0 / 60.0 - 0.004, 1e-9);
    // A slow frame (40 ms, more than a frame late) does not sleep.
    double late = 10.0;
    // The frame was due at about 10.0167, so 10.040 is some 23 ms late, more than a whole frame of
    // 16.67 ms.
    EXPECT_EQ(FramePause(10.040, 60.0, &late), 0.0);
    EXPECT_NEAR(late, 10.040, 1e-9) << "the next deadline starts again from now";
    // The low rate of a hidden window.
    double hidden = 0.0;
    // A pause of 0.099 s after 0.001 s of work makes a frame of 0.1 s, so the hidden rate is 10
    // frames a second.
    EXPECT_NEAR(FramePause(0.001, GameLoopOptions::kHiddenFrameRate, &hidden), 0.099, 1e-9);
}

TEST(GameLoopTest, AHiddenWindowDropsToTheLowRate) {
    GameLoopOptions o = Small();
    o.fixedDeltaTime = 0.0f;  // real time, paced
    o.window.hidden = true;
    o.maxFrames = 4;
    std::string error;
    // Opening the window is timed as well, but that can only lengthen the measured time, and the
    // check is a lower bound.
    auto start = std::chrono::steady_clock::now();
    int rc = RunGameLoop(o, &error);
    if (rc != 0 && error.find("GL context") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_EQ(rc, 0) << error;
    // Three paced gaps at the hidden rate: a sleep cannot come out shorter on a busy machine.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Four frames have three gaps between them; at 10 frames a second that is 0.3 s, and the
    // factor 0.9 lowers the bound to 0.27 s.
    EXPECT_GE(seconds, 3.0 * 0.9 / GameLoopOptions::kHiddenFrameRate);
}
