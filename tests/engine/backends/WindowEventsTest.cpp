/*
 * Pushes hand-made SDL events through an offscreen window and checks what they turn into. An event
 * goes onto SDL's own queue first, and PollEvents then translates it into entries in the shared
 * InputQueue or into changes of Application state. The tests therefore push, poll and only then
 * look. The last test skips the window and fills the InputQueue directly to check its bound.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/backends/InputQueue.h"
#include "engine/backends/sdl/Window.h"
#include "engine/core/Application.h"

using namespace engine;

namespace {
class WindowEvents : public testing::Test {
protected:
    void SetUp() override {
        WindowOptions o;
        o.width = 200;
        o.height = 400;
        o.offscreen = true;
        o.vsync = false;
        std::string why;
        window = Window::Create(o, &why);
        // Skipping here also skips the test body, so no test runs with a null window on a machine
        // that can't create one.
        if (!window) GTEST_SKIP() << why;
        // Polls away the events that creating the window raised, then clears what they left in the
        // shared queue, so the counts below cover only pushed events.
        window->PollEvents();
        InputQueue::Get().Clear();
    }
    // Takes the event by value, so a test can go on changing its own copy. SDL_PushEvent returns 1
    // when the event was queued.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    std::unique_ptr<Window> window;
};
}  // namespace

TEST_F(WindowEvents, MouseAndTouchBecomePointersWithABottomLeftOrigin) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = window->windowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 50;
    e.button.y = 100;
    Push(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window->windowId();
    e.motion.x = 60;
    e.motion.y = 110;
    Push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 60;
    e.button.y = 110;
    Push(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window, measured from the top: x is 0.25 *
    // 200 = 50, and y is 0.75 * 400 = 300 down, which is 400 - 300 = 100 from the bottom.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    Push(e);
    e.type = SDL_FINGERUP;
    Push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;  // the mouse copy SDL makes of a real touch
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    Push(e);
    window->PollEvents();

    std::vector<PointerEvent> got;
    InputQueue::Get().TakePointers(got);
    // Six events went in; the mouse copy of the touch is dropped, so a tap is not counted twice.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].type, PointerEvent::Type::Down);
    EXPECT_EQ(got[0].pointerId, -1);
    // y is flipped against the window height: 400 - 100 = 300.
    EXPECT_EQ(got[0].position, (Vector2{50, 300}));
    EXPECT_EQ(got[1].type, PointerEvent::Type::Move);
    EXPECT_EQ(got[2].type, PointerEvent::Type::Up);
    EXPECT_EQ(got[2].position, (Vector2{60, 290}));
    // The finger gets the small id 0, not SDL's 77, while the mouse is -1.
    EXPECT_EQ(got[3].pointerId, 0);
    EXPECT_TRUE(got[3].touch);
    EXPECT_EQ(got[3].position, (Vector2{50, 100}));
    EXPECT_EQ(got[4].type, PointerEvent::Type::Up);
    EXPECT_TRUE(InputQueue::Get().pointers().empty()) << "taken: the queue is empty";
}

TEST_F(WindowEvents, KeysFocusMinimiseAndClose) {
    int backs = 0;
    engine::ScopedConnection backKeyPressedSub = Application::BackKeyPressed().Add([&] { ++backs; });
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    Push(e);
    e.key.repeat = 1;  // held down: not another press
    Push(e);
    e = {};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "é");
    Push(e);
    window->PollEvents();
    EXPECT_EQ(backs, 0) << "queued: the loop raises the back key when it takes the frame's input";
    EXPECT_EQ(InputQueue::Get().text(), "é");
    ASSERT_EQ(InputQueue::Get().keys().size(), 2u);
    EXPECT_EQ(InputQueue::Get().keys()[0].key, KeyEvent::Key::Escape);
    EXPECT_FALSE(InputQueue::Get().keys()[0].repeat);
    EXPECT_TRUE(InputQueue::Get().keys()[1].repeat);

    auto windowEvent = [&](uint8_t what) {
        SDL_Event w{};
        w.type = SDL_WINDOWEVENT;
        w.window.windowID = window->windowId();
        w.window.event = what;
        Push(w);
        window->PollEvents();
    };
    // Losing focus alone doesn't pause; minimising does.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(Application::isFocused());
    EXPECT_FALSE(Application::isPaused());
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(Application::isPaused());
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(Application::isFocused());
    EXPECT_FALSE(Application::isPaused());

    bool pausedAtQuit = false;
    engine::ScopedConnection quittingSub =
        Application::Quitting().Add([&] { pausedAtQuit = Application::isPaused(); });
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(Application::isQuitting());
    EXPECT_TRUE(pausedAtQuit) << "closing pauses first, so progress is saved";
    EXPECT_FALSE(window->PollEvents());
}

TEST(InputQueueTest, ABoundedQueueDropsTheOldest) {
    auto& q = InputQueue::Get();
    // Ids 0 to 9 fall out and 10 is left in front. Anything queued earlier is older still, so it
    // is pushed out too.
    for (int i = 0; i < static_cast<int>(InputQueue::kMaxQueued) + 10; ++i)
        q.PushPointer({PointerEvent::Type::Move, i, {}, false});
    ASSERT_EQ(q.pointers().size(), InputQueue::kMaxQueued);
    EXPECT_EQ(q.pointers().front().pointerId, 10);
}
