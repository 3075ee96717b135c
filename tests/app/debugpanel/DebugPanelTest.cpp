// The testers' panel through the real loop, offscreen: F1 opens it, a click on an action changes
// the profile once, and a press on the panel never reaches the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/DebugPanel.h"
#include "engine/backends/GameLoop.h"
#include "engine/core/Application.h"
#include "profile/PlayerProfile.h"
#include "services/debug/DebugOptions.h"
#include "tests/profile/ProfileHarness.h"

namespace {

using engine::PointerEvent;
using PlayerControl::PlayerProfile;

// The event only joins SDL's queue here. The loop handles it when it next polls, so a test that
// pushes a key must let some frames pass before it checks the effect.
void PushKey(uint32_t type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// A left click at a point of the drawable (origin bottom-left), as the window's mouse sends it.
void PushClick(engine::Vector2 at) {
    // SDL counts mouse y down from the top of the window, while the panel's rectangles count up
    // from the bottom, so y is flipped. In the 640-high window a point at y 5 is sent as 635.
    const int x = static_cast<int>(at.x);
    const int y = engine::Application::screenHeight() - static_cast<int>(at.y);
    // Press and release are both queued, in that order, so that one call makes one whole click and
    // leaves no button held for the next.
    for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

engine::GameLoopOptions Window() {
    engine::GameLoopOptions o;
    o.window.width = 360;
    o.window.height = 640;
    o.window.offscreen = true;
    o.window.vsync = false;
    // With high DPI off the drawable has the size of the window, which lets PushClick use drawable
    // points as mouse coordinates without scaling.
    o.window.highDpi = false;
    o.fixedDeltaTime = 1.0f / 60.0f;
    return o;
}

// The loop's callbacks capture this by reference and pass state to each other through it, so it
// has to outlive RunGameLoop.
struct Frames {
    app::DebugPanel* panel = nullptr;
    int gameDowns = 0;  // presses that reached the game
    std::optional<engine::Rect> button;
};

}  // namespace

TEST(DebugPanel, F1OpensItAndAClickOnAnActionChangesTheProfileOnceWithoutATap) {
    profiletest::DataDir dir;
    profiletest::Boot boot;
    ASSERT_TRUE(PlayerProfile::IsReady());
    const std::int64_t coins = PlayerProfile::GetLongValue("SoftCurrency");
    // Starting from 0 makes the final 100000 proof that the unlock click did its work.
    PlayerProfile::SetLongValue("CurrentLevel", 0, true);

    Frames f;
    engine::GameLoopOptions o = Window();
    o.maxFrames = 40;
    o.onStart = [&](engine::Window&, engine::GLRenderer&) { f.panel = app::DebugPanel::Install(false); };
    o.onPointer = [&](const PointerEvent& e) {
        // The panel is asked first, and an event it takes ends here. Of the rest only Down is
        // counted, so a click that gets through adds one and its release adds nothing.
        if (f.panel->Takes(e)) return;
        f.gameDowns += e.type == PointerEvent::Type::Down;
    };
    std::int64_t coinsWhileOpen = -1;
    o.onFrame = [&](int frame) {
        // The steps lie several frames apart because each one only queues events, and the next
        // step relies on their effect. The last is at frame 25 of 40, which leaves time for it to
        // be handled.
        switch (frame) {
            case 2:
                EXPECT_FALSE(f.panel->isOpen()) << "closed until F1";
                EXPECT_FALSE(f.panel->ButtonRect("Add 1K soft currency"));
                PushKey(SDL_KEYDOWN, SDLK_F1);
                PushKey(SDL_KEYUP, SDLK_F1);
                break;
            case 5:
                f.button = f.panel->ButtonRect("Add 1K soft currency");
                ASSERT_TRUE(f.button) << "the open panel shows the action";
                EXPECT_TRUE(f.panel->isOpen());
                PushClick(f.button->center());
                break;
            case 10:
                PushClick(f.panel->ButtonRect("Unlock all levels").value().center());
                break;
            case 15:
                // Away from the panel the game gets its tap.
                PushClick({5.0f, 5.0f});
                break;
            case 20:
                // Read before the closing F1, so that a change made by the later click on the
                // closed panel would show up as a difference between the two coin checks.
                coinsWhileOpen = PlayerProfile::GetLongValue("SoftCurrency");
                PushKey(SDL_KEYDOWN, SDLK_F1);
                break;
            case 25:
                // Closed: where the button was is the game's again, and nothing is pressed.
                PushClick(f.button->center());
                break;
            default:
                break;
        }
    };
    std::string error;
    const int rc = engine::RunGameLoop(o, &error);
    if (rc != 0 && error.find("GL context") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_EQ(rc, 0) << error;
    EXPECT_EQ(coinsWhileOpen, coins + 1000) << "one click, one action";
    EXPECT_EQ(PlayerProfile::GetLongValue("SoftCurrency"), coins + 1000);
    EXPECT_EQ(PlayerProfile::GetLongValue("CurrentLevel"), 100000);
    EXPECT_FALSE(f.panel->isOpen()) << "the second F1 closes it";
    // The two presses are the click at (5, 5) in frame 15 and the click on the old button position
    // in frame 25, after the panel has closed.
    EXPECT_EQ(f.gameDowns, 2) << "the clicks on the panel were not taps of the game";
}

TEST(DebugPanel, EveryActionHasItsButton) {
    profiletest::DataDir dir;
    profiletest::Boot boot;
    app::DebugPanel* panel = nullptr;
    engine::GameLoopOptions o = Window();
    o.maxFrames = 3;
    o.onStart = [&](engine::Window&, engine::GLRenderer&) { panel = app::DebugPanel::Install(true); };
    std::string error;
    const int rc = engine::RunGameLoop(o, &error);
    if (rc != 0 && error.find("GL context") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_EQ(rc, 0) << error;
    // The panel is still queried after the loop has returned, so its lifetime must not end with
    // the loop.
    for (const auto& a : Integration::DebugOptions::Actions()) {
        auto r = panel->ButtonRect(a.Name);
        ASSERT_TRUE(r) << a.Name;
        EXPECT_GT(r->width, 0.0f) << a.Name;
        // The origin is at the bottom-left, so a negative y would mean that the list of actions
        // has run off the lower edge.
        EXPECT_GE(r->y, 0.0f) << a.Name << " is on the screen";
    }
    EXPECT_FALSE(panel->overlay().drawList().commands.empty()) << "the panel is drawn";
}
