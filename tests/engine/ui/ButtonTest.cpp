/*
 * Drives a button by pressing screen positions, so the hit test, the event system and the button's
 * own state all take part in each simulated click. Listeners on the click event count or record
 * the calls, and the expected sequences show who was called and in what order. Other tests switch
 * the button off, destroy it from its own listener, or follow the event system's selection. A
 * runtime tick is needed only after the destruction.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <vector>

#include "UITestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITest.h"

namespace {
using namespace engine;

// The button spans x 100 to 300 and y 100 to 200, so the inside point hits it. It is built without
// a click counter, which leaves each test to add its own listeners.
class ButtonTest : public testing::Test {
protected:
    void SetUp() override {
        canvas = uitest::ScreenCanvas();
        button = uitest::ButtonBox("Play", canvas->transform(), {100, 100}, {200, 100}, nullptr);
    }
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    const Vector2 inside{150, 150};
};

TEST_F(ButtonTest, ListenersCanBeRemovedOneByOneOrAllAtOnce) {
    std::vector<int> calls;
    Connection a = button->onClick.AddListener([&] { calls.push_back(1); });
    {
        // The scoped connection ends with this block, before the first press, so 3 is never
        // recorded.
        ScopedConnection scoped = button->onClick.AddListener([&] { calls.push_back(3); });
        EXPECT_TRUE(scoped.connected());
    }
    button->onClick.AddListener([&] { calls.push_back(2); });
    EXPECT_TRUE(a.connected());
    ui::PressAt(inside);
    a.Disconnect();
    ui::PressAt(inside);
    // The first press records 1 and 2; the second, after the disconnect, records only 2.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    button->onClick.RemoveAllListeners();
    ui::PressAt(inside);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_FALSE(button->onClick.AddListener({}).connected());  // an empty function would throw when called
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
}

TEST_F(ButtonTest, ListenersMayChangeTheListWhileItRuns) {
    // One removed during a click still hears that click; one added during it waits for the next.
    std::vector<int> calls;
    // Declared before the listeners because the first one captures both by reference and
    // disconnects them while the event is running.
    Connection self, second;
    self = button->onClick.AddListener([&] {
        calls.push_back(1);
        self.Disconnect();
        second.Disconnect();
        button->onClick.AddListener([&] { calls.push_back(3); });
    });
    second = button->onClick.AddListener([&] { calls.push_back(2); });
    ui::PressAt(inside);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    ui::PressAt(inside);
    // The second press reaches only the listener added during the first, which adds the 3.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST_F(ButtonTest, ClicksOnlyWhenInteractableAndEnabled) {
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->SetInteractable(false);
    ui::PressAt(inside);
    // Interaction is restored before the component is disabled, so each press is stopped by one
    // cause alone.
    button->SetInteractable(true);
    button->SetEnabled(false);
    ui::PressAt(inside);
    EXPECT_EQ(clicks, 0);
    // Code may still raise the event directly, and submit clicks like a press.
    button->onClick.Invoke();
    // The direct Invoke has counted once even though the button was disabled; OnSubmit on the
    // enabled button brings the count to two.
    button->SetEnabled(true);
    BaseEventData submit;
    button->OnSubmit(submit);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, AButtonThatDestroysItselfOnClickIsSafe) {
    int clicks = 0;
    button->onClick.AddListener([&] {
        ++clicks;
        // Destruction is requested while the button's own event is still calling this listener.
        Destroy(button->gameObject());
    });
    ui::PressAt(inside);
    Runtime::Current().Tick(1.0f / 60.0f);
    EXPECT_EQ(ui::PressAt(inside), nullptr);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressingSelectsAndPressingElsewhereDeselects) {
    EventSystem& es = EventSystem::current();
    ui::PressAt(inside);
    EXPECT_EQ(es.currentSelectedGameObject(), button->gameObject());
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Selected);
    ui::PressAt({900, 900});
    EXPECT_EQ(es.currentSelectedGameObject(), nullptr);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Normal);
    // Switching interaction off drops the selection too.
    ui::PressAt(inside);
    // The press above selected the button again; otherwise the empty selection below would prove
    // nothing.
    button->SetInteractable(false);
    EXPECT_EQ(es.currentSelectedGameObject(), nullptr);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
}

}  // namespace
